# The contrast checks of the scripts that drive a real window, measured in pictures of it. Sourced
# after checks.sh, by a script that defines scaled (96-dpi pixels to the picture's) and sets
# $contrast to the measuring tool (contrast.h's figures, from contrasttool.cpp).
colour_at() { # PICTURE X Y, in the picture's pixels
    convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}
colours_in() { # PICTURE WxH+X+Y: each colour found inside, once
    convert "$1" -crop "$2" +repage -format %c histogram:info:- |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'
}
most_common_in() { # PICTURE WxH+X+Y
    # The first line is taken by reading them all: a head that stops reading would break the
    # pipe on a long histogram (a tooltip's text at 1.5), and fail the script under pipefail.
    convert "$1" -crop "$2" +repage -format %c histogram:info:- | sort -rn |
        sed -n '1s/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'
}
at_least() { # FIGURE COLOUR OTHER...: "at least FIGURE : 1" when some OTHER stands that far from
    # COLOUR, else the best ratio found and its colour
    local ratio other
    read -r ratio other < <("$contrast" "${@:2}")
    if awk -v r="$ratio" -v f="$1" 'BEGIN { exit !(r >= f) }'; then
        echo "at least $1 : 1"
    else
        echo "$ratio : 1 ($other against $2)"
    fi
}

# The step lists' rows: 18 pixels each at 96 dpi, from just inside the list's frame, and 30 wide
# beside a scroll bar.
step_row_colour() { # PICTURE LIST-LEFT ROW: beside the row's short text
    colour_at "$1" "$(scaled $(($2 + 26)))" "$(scaled $((129 + 18 * $3 + 9)))"
}
step_row_inside() { # LIST-LEFT ROW: the row's area, as WxH+X+Y in the picture's pixels
    echo "$(scaled 28)x$(scaled 16)+$(scaled $(($1 + 2)))+$(scaled $((129 + 18 * $2 + 1)))"
}
# check_picked_step PICTURE PICKED PLAIN HOVERED: the picked row's text on its highlight (4.5 : 1)
# and the highlight against the list (3 : 1) in each of the four lists; then a row under the
# pointer, in the third list, as far from a picked row as that.
check_picked_step() {
    local picture=$1 picked=$2 plain=$3 hovered=$4 left highlight
    for left in 176 232 288 344; do
        highlight=$(step_row_colour "$picture" $left "$picked")
        # shellcheck disable=SC2046 # one argument for each colour
        check "list at $left: the picked step's text on its highlight" "at least 4.5 : 1" \
            "$(at_least 4.5 "$highlight" $(colours_in "$picture" "$(step_row_inside $left "$picked")"))"
        check "list at $left: the picked step against the list" "at least 3 : 1" \
            "$(at_least 3 "$highlight" "$(step_row_colour "$picture" $left "$plain")")"
    done
    check "a row under the pointer against a picked one" "at least 3 : 1" \
        "$(at_least 3 "$(step_row_colour "$picture" 288 "$picked")" "$(step_row_colour "$picture" 288 "$hovered")")"
}
# check_tooltip PICTURE: a picture of a tooltip window; its text against its background, inside
# the outline
check_tooltip() {
    local inside background width height
    read -r width height < <(identify -format '%w %h\n' "$1")
    inside="$((width - 2 * $(scaled 3)))x$((height - 2 * $(scaled 3)))+$(scaled 3)+$(scaled 3)"
    background=$(most_common_in "$1" "$inside")
    # shellcheck disable=SC2046
    check "a tooltip's text on its background" "at least 4.5 : 1" \
        "$(at_least 4.5 "$background" $(colours_in "$1" "$inside"))"
}
visible_windows() { xdotool search --onlyvisible --class '' 2>/dev/null | sort; }
new_window_shot() { # BEFORE OUT: waits for a window not among BEFORE (a list of ids) to show, and
    # saves its picture to OUT
    local id
    for _ in $(seq 30); do
        # A window seen for a moment only (gone before the picture), or not yet its size, is not
        # the one waited for: a tooltip is wider than a letter and taller than its outline.
        for id in $(comm -13 <(echo "$1") <(visible_windows)); do
            sleep 0.3
            if import -window "$id" "$2" 2>/dev/null &&
                identify -format '%w %h\n' "$2" | awk -v w="$(scaled 16)" -v h="$(scaled 12)" '
                    { exit !($1 >= w && $2 >= h) }'; then
                return
            fi
        done
        sleep 0.2
    done
    return 1
}
