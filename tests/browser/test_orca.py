#!/usr/bin/python3
"""A blind pupil's lesson on the page, heard through Orca itself, in Chromium and in Firefox ESR
alike: each browser shown (not headless) with its accessibility on and a fresh profile, on a
private Xvfb display with a private D-Bus session and accessibility bus and a window manager, and
Orca with a home of its own that writes each utterance to its debug file as it is said. Keys go in
as the pupil presses them, and after each what must be heard is waited for (then Orca's silence):
the window's focus at start, the input box named, the typing echoed, the ciphertext after Return
and after Space on "Криптирай", a step on entering a list and on Down, the cleared state after
"Чисти", a cell with its row and column; and before all that, over a slow line, the page's loading
line. Orca's phrasing is not checked.
Usage: test_orca.py URL BROKEN-URL PACKED-URL CUT-URL SLOW-URL   (as run.sh gives them; the lesson
is taken from the last)"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import bidi  # noqa: E402
import cdp  # noqa: E402
import lesson  # noqa: E402
from checks import check, done  # noqa: E402

CIPHER_HEARD = re.compile(r'криптиран текст: ([A-IK-Z](?: [A-IK-Z]){5})')  # spelt
# What the page holds, read as a screen reader gets it: the output box's text, the square's cells.
OUTPUT_VALUE = "document.querySelector('#bifid-a11y [aria-label^=\"криптиран текст\"]').value"

if __name__ == '__main__' and not os.environ.get('BIFID_XVFB'):
    # Orca's --replace ends every other Orca of this user, a real screen reader too: leave it be.
    if subprocess.run(['pgrep', '-u', str(os.getuid()), '-x', 'orca'], stdout=subprocess.DEVNULL).returncode == 0:
        print('SKIP   : an Orca of this user is running, and this test would end it')
        sys.exit(0)
    os.execv(os.path.join(here, '../../scripts/with-xvfb.sh'),
             ['with-xvfb.sh', sys.executable] + sys.argv)
if __name__ == '__main__' and not os.environ.get('BIFID_DBUS'):
    os.environ['BIFID_DBUS'] = '1'
    os.execvp('dbus-run-session', ['dbus-run-session', '--', sys.executable] + sys.argv)


class Orca:
    """Orca and what it needs, with its speech read back as it comes."""

    def __init__(self, work):
        self.work = work
        self.log = os.path.join(work, 'orca.log')
        self.processes = []
        self._start(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'])
        self._start(['openbox', '--sm-disable'])
        home = os.path.join(work, 'home')
        custom = os.path.join(home, '.local/share/orca')
        os.makedirs(custom)
        # Orca's own hook for a user's code, run once its debug file is open: each line written
        # at once, so that what is said can be waited for.
        with open(os.path.join(custom, 'orca-customizations.py'), 'w') as f:
            f.write('import orca.debug\n'
                    'if orca.debug.debugFile:\n'
                    '    orca.debug.debugFile.reconfigure(line_buffering=True)\n')
        self.orca = self._start(['orca', '--replace', '--debug-file=' + self.log],
                                env=dict(os.environ, HOME=home))
        self.wait_for(re.compile('.'), 30)  # Orca says that it has started

    def _start(self, args, **how):
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True, **how)
        self.processes.append(process)
        return process

    def spoken(self):
        """Every utterance so far, in order."""
        try:
            with open(self.log, encoding='utf-8', errors='replace') as f:
                text = f.read()
        except FileNotFoundError:
            return []
        return [m.group(1) for m in re.finditer(r"SPEECH OUTPUT: '(.*)' ?[\[{].*$", text, re.M)]

    def wait_for(self, pattern, timeout=20.0, since=0):
        """What was said from utterance `since` on, once it matches the pattern (or at timeout),
        and then until Orca falls silent."""
        deadline = time.monotonic() + timeout
        while True:
            said = ' | '.join(self.spoken()[since:])
            if pattern.search(said) or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        self.silence()
        return ' | '.join(self.spoken()[since:])

    def silence(self, quiet=0.5, longest=5.0):
        deadline = time.monotonic() + longest
        count, since = len(self.spoken()), time.monotonic()
        while time.monotonic() < deadline and time.monotonic() - since < quiet:
            time.sleep(0.1)
            now = len(self.spoken())
            if now != count:
                count, since = now, time.monotonic()

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
        for process in reversed(self.processes):
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:  # Orca may sleep through a plain kill
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()


def not_showing(application):
    """The mirrored controls that AT-SPI reports as not showing (or does not find) in a browser:
    each lies over the control drawn on screen, so a screen reader must take it as shown."""
    import gi
    gi.require_version('Atspi', '2.0')
    from gi.repository import Atspi
    wanted = {(Atspi.Role.PUSH_BUTTON, 'Криптирай'), (Atspi.Role.PUSH_BUTTON, 'Чисти'),
              (Atspi.Role.LIST_BOX, 'Буква на текста'), (Atspi.Role.ENTRY, 'криптиран текст:'),
              (Atspi.Role.ENTRY, 'текст за криптиране:')}
    found = {}
    desktop = Atspi.get_desktop(0)
    queue = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
    queue = [app for app in queue if app is not None and app.get_name() == application]
    seen = 0
    while queue and seen < 20000 and len(found) < len(wanted):
        node = queue.pop(0)
        seen += 1
        try:
            key = (node.get_role(), node.get_name())
            if key in wanted:
                found[key] = node.get_state_set().contains(Atspi.StateType.SHOWING)
            queue += [node.get_child_at_index(i) for i in range(node.get_child_count())]
        except Exception:  # a node gone meanwhile
            continue
    return sorted('%s (%s)' % (name, 'not showing' if (role, name) in found else 'not found')
                  for role, name in wanted if not found.get((role, name)))


def keys(*names):
    subprocess.run(['xdotool', 'key', '--delay', '100'] + list(names), check=True)


def typed(text):
    subprocess.run(['xdotool', 'type', '--delay', '80', text], check=True)


def take_lesson(orca, browser, name, slow_url):
    def hears(what, pattern, press=None, timeout=20.0):
        """Presses, then waits for the pattern in what Orca says; its match, or None."""
        since = len(orca.spoken())
        if press:
            press()
        said = orca.wait_for(re.compile(pattern), timeout, since)
        match = re.search(pattern, said)
        check("%s: %s: /%s/ in '%s'" % (name, what, pattern, said), True, bool(match))
        return match

    def presses_until(what, word, key, tries):
        """Presses the key until Orca says the word, at most `tries` times; checks it was said."""
        since = len(orca.spoken())
        for _ in range(tries):
            keys(key)
            if word in orca.wait_for(re.compile(word), 3, since):
                break
        check('%s: %s' % (name, what), True, word in ' | '.join(orca.spoken()[since:]))

    # The browser's window in front, with the focus in its page rather than in its own bar, as a
    # pupil's click on the page would leave it before the program is opened.
    window = subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--class', 'firefox|chromium'],
                            capture_output=True, text=True, timeout=30).stdout.split()
    if window:
        subprocess.run(['xdotool', 'windowactivate', '--sync', window[0]], timeout=30)
        subprocess.run(['xdotool', 'mousemove', '--window', window[0], '400', '300', 'click', '1'], timeout=30)
    # Over a slow line, so that the page's loading line is there to be heard.
    since = len(orca.spoken())
    hears('the loading line while the program downloads', 'Програмата се изтегля',
          lambda: browser.navigate(slow_url), timeout=30)
    lesson.open_window(browser, 1)
    said = orca.wait_for(re.compile('Обяснение'), 20, since)
    check('%s: the window opens with the focus on the explanation' % name, True, 'Обяснение' in said)
    check('%s: the mirrored controls are showing' % name, [], not_showing(name))

    hears('Tab to the input box, named', 'текст за криптиране', lambda: keys('Tab'))
    hears('typing echoed', r'(^|\| )a\b', lambda: typed('Rodina'))
    told = hears('the ciphertext after Return', CIPHER_HEARD.pattern, lambda: keys('Return'))
    check('%s: the ciphertext heard is the output box\'s' % name, browser.evaluate(OUTPUT_VALUE),
          told.group(1).replace(' ', '') if told else None)
    hears('Tab to "Криптирай"', 'Криптирай', lambda: keys('Tab'))
    hears('the ciphertext after Space on "Криптирай"', CIPHER_HEARD.pattern, lambda: keys('space'))
    hears('Tab to "Чисти"', 'Чисти', lambda: keys('Tab'))
    hears("Tab into the text's letters", 'Буква на текста', lambda: keys('Tab'))
    hears('the first Down: step 1', r'стъпка 1 от 6: буква R', lambda: keys('Down'))
    hears('Down again: step 2', r'стъпка 2 от 6: буква O', lambda: keys('Down'))
    hears('Tab into the codes, with a step picked: that step', r'Номер.*стъпка 2 от 6|стъпка 2 от 6.*Номер',
          lambda: keys('Tab'))
    hears('back to "Чисти"', 'Чисти', lambda: keys('shift+Tab', 'shift+Tab'))
    # Up to the lists by the browse-mode caret, then in focus mode Down: the keys are the
    # window's, in the list the caret is in or whose caption it is on.
    keys('Insert+a')  # browse mode
    orca.silence()
    presses_until('the browse-mode caret up to the lists', 'Буква', 'Up', 8)
    keys('Insert+a')  # focus mode
    orca.silence()
    hears('Down in focus mode there: step 3', r'стъпка 3 от 6', lambda: keys('Down'))
    hears('Tab then stays in the window: the next list', r'Номер|Шифър', lambda: keys('Tab'))
    presses_until('back to "Чисти"', 'Чисти', 'shift+Tab', 4)  # from whichever list that was
    hears('the cleared state after Space on "Чисти"', 'празни.*квадрат', lambda: keys('space'))

    # The square in browse mode (Orca+A), by its lines: a row is read with its number, and each
    # cell as its letter with its column.
    square = lesson.square_from_descriptions(browser.evaluate(lesson.ARIA_DESCRIPTIONS)) or '?' * 25
    keys('Insert+a')  # browse mode
    orca.silence()
    hears('to the square, the columns told', r'колона 1.*колона 5', lambda: keys('t'))
    for row in (1, 2):
        hears('down to row %d: each cell with its row and column' % row,
              r'ред %d\b.*' % row + '.*'.join(r'колона %d\b[^|]*\b%s\b' % (column, square[5 * (row - 1) + column - 1])
                                               for column in range(1, 6)),
              lambda: keys('Down'))
    # Back up past the columns' line to the output box: each line once, the box with its caption
    # once (a text wrapped under its control, or a caption apart from its box, is heard again).
    since = len(orca.spoken())
    for _ in range(3):
        keys('Up')
        orca.silence()
    said = ' | '.join(orca.spoken()[since:])
    check('%s: up from row 2 to the output box, each line once: \'%s\'' % (name, said), (1, 1),
          (len(re.findall(r'ред 1\b', said)), len(re.findall('криптиран текст', said))))
    keys('Insert+a')  # focus mode again
    orca.silence()

    platform = [line for line in browser_console(browser) if 'bifid.platform:' in line]
    check('%s: the page says nothing of what it relies on missing' % name, [], platform)


def browser_console(browser):
    return browser.console() if callable(browser.console) else list(browser.console)


def main():
    slow_url = sys.argv[5]
    work = tempfile.mkdtemp(prefix='bifid-orca-')
    orca = Orca(work)
    try:
        # Each browser switches its accessibility on for a screen reader on the bus; both are told.
        os.environ['GNOME_ACCESSIBILITY'] = '1'
        os.environ['ACCESSIBILITY_ENABLED'] = '1'
        # A window of the page alone (no address bar to start in), and no offer to translate it.
        with cdp.Chromium(headless=False, extra_args=['--force-renderer-accessibility', '--app=about:blank',
                                                      '--accept-lang=bg', '--disable-features=Translate']) as chrome:
            take_lesson(orca, chrome, 'Chromium', slow_url)
        with bidi.Firefox(headless=False, extra_prefs=[('accessibility.force_disabled', '0')]) as firefox:
            take_lesson(orca, firefox, 'Firefox', slow_url)
    finally:
        orca.close()
        if os.environ.get('BIFID_ORCA_KEEP'):
            print('kept in ' + work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    done()


if __name__ == '__main__':
    main()
