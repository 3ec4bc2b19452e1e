#!/usr/bin/python3
"""A blind pupil's lesson on the page, heard through Orca itself, in Chromium and in Firefox ESR
alike: each browser shown (not headless) with its accessibility on and a fresh profile, on a
private Xvfb display with a private D-Bus session and accessibility bus and a window manager, and
Orca with a home of its own that writes each utterance to its debug file as it is said. Keys go in
as the pupil presses them, and after each what must be heard is waited for (then Orca's silence):
from the page's top in browse mode, Down reads the title, the captions, the square, the columns,
the buttons and the explanation in the window's order; Tab to the input box, named; the typing
echoed; the ciphertext after Return, and again after Return with the same result; a step on Down
in a list; the cleared state with the new square after "Чисти", and an empty list's name on
entering it; the full box told; "Чисти" and a forty-letter Return each handing Orca too few
changes to be set aside; the square's cells by table navigation, without touching a pick. Orca's
phrasing is not checked.
Run under `flock /tmp/bifid-orca.lock`: one Orca at a time.
Usage: test_orca.py URL ...   (as run.sh gives them)"""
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

CIPHER_HEARD = re.compile(r'криптиран текст: ([A-IK-Z](?: [A-IK-Z]){5})')  # spelt, as the window tells it
OUTPUT_VALUE = "document.getElementById('output').value"
PICKED = "JSON.stringify([...document.querySelectorAll('[aria-selected=true]')].map(o => o.id))"
# In the window's order, what Down from the page's top must bring, each after the one before.
READING = ['Информатика - двуделен шифър', 'текст за криптиране', 'криптиран текст', 'Polybius квадрат',
           'Буква', 'Номер', 'Шифър', 'Криптирай', 'Чисти', 'Квадратът на Полибий']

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
        # A window manager without key bindings: Openbox's own take Alt+Shift+arrows (to move a
        # window to another desktop), which are Orca's keys for a table's cells.
        config = os.path.join(work, 'openbox.xml')
        with open(config, 'w') as f:
            f.write('<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard/><mouse/></openbox_config>\n')
        self._start(['openbox', '--sm-disable', '--config-file', config])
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

    def handed(self):
        """How many changes the browsers have handed Orca so far."""
        try:
            with open(self.log, encoding='utf-8', errors='replace') as f:
                return f.read().count('EVENT MANAGER: Queueing ')
        except FileNotFoundError:
            return 0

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


def keys(*names):
    subprocess.run(['xdotool', 'key', '--delay', '100'] + list(names), check=True)


def typed(text):
    subprocess.run(['xdotool', 'type', '--delay', '80', text], check=True)


def take_lesson(orca, browser, name, url):
    def hears(what, pattern, press=None, timeout=20.0):
        """Presses, then waits for the pattern in what Orca says; its match, or None."""
        since = len(orca.spoken())
        if press:
            press()
        said = orca.wait_for(re.compile(pattern), timeout, since)
        match = re.search(pattern, said)
        check("%s: %s: /%s/ in '%s'" % (name, what, pattern, said), True, bool(match))
        return match

    def into_mode(mode):
        """Insert+a toggles Orca between focus and browse mode, and the page may have left it in
        either (Firefox's Orca sometimes stays in focus mode in a full box): pressed again when Orca
        names the other mode. Silence is taken as the toggle done."""
        for _ in range(2):
            since = len(orca.spoken())
            keys('Insert+a')
            said = orca.wait_for(re.compile('(Browse|Focus) mode'), 5, since)
            orca.silence()
            if mode in said or not re.search('(Browse|Focus) mode', said):
                return

    def few_changes(what, since):
        """Orca 43 sets aside what a live region says while more than 50 changes wait in its
        queue, and a busy machine lets them wait: a press must hand it fewer than that."""
        changes = orca.handed() - since
        check('%s: %s hands Orca fewer than 50 changes (%d)' % (name, what, changes), True, changes < 50)

    def presses_until(word, key, tries):
        """Presses the key until Orca says the word, at most `tries` times; all that was said."""
        since = len(orca.spoken())
        for _ in range(tries):
            keys(key)
            if word in orca.wait_for(re.compile(re.escape(word)), 3, since):
                break
        return ' | '.join(orca.spoken()[since:])

    window = subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--class', 'firefox|chromium'],
                            capture_output=True, text=True, timeout=30).stdout.split()
    browser.navigate(url)
    browser.wait_for(lesson.READY, 30)
    if window:
        subprocess.run(['xdotool', 'windowactivate', '--sync', window[0]], timeout=30)
        # On the framing background, beside the window: in the page, on no control.
        subprocess.run(['xdotool', 'mousemove', '--window', window[0], '12', '300', 'click', '1'], timeout=30)
    orca.silence()

    # From the top in browse mode, line by line (the top's own line told as the caret gets there).
    # A busy machine may take the first Ctrl+Home before Orca has the page's document: pressed
    # again until the top's line is told.
    since = len(orca.spoken())
    presses_until(READING[0], 'ctrl+Home', 3)
    presses_until(READING[-1], 'Down', 40)
    said = ' | '.join(orca.spoken()[since:])
    at, order = 0, []
    for word in READING:
        found = said.find(word, at)
        order.append(word if found >= 0 else '(not heard: %s)' % word)
        at = found if found >= 0 else at
    check('%s: Down from the top reads the window in its order' % name, READING, order)

    # Tab from the page's top: the explanation, then the input box (the desktop's order).
    keys('ctrl+Home')
    orca.silence()
    said = presses_until('текст за криптиране', 'Tab', 3)
    check('%s: Tab reaches the input box, named' % name, True, 'текст за криптиране' in said)
    hears('typing echoed', r'(^|\| )a\b', lambda: typed('Rodina'))
    told = hears('the ciphertext after Return', CIPHER_HEARD.pattern, lambda: keys('Return'))
    said = ' | '.join(orca.spoken()[len(orca.spoken()) - 4:])
    check("%s: the normalised input heard whole: '%s'" % (name, said), True, 'RODINA' in said)
    check('%s: the ciphertext heard is the output box\'s' % name, browser.evaluate(OUTPUT_VALUE),
          told.group(1).replace(' ', '') if told else None)
    hears('the same result told again after Return again', CIPHER_HEARD.pattern, lambda: keys('Return'))
    hears('Tab to "Криптирай"', 'Криптирай', lambda: keys('Tab'))
    hears('the ciphertext after Space on "Криптирай"', CIPHER_HEARD.pattern, lambda: keys('space'))
    hears('Tab to "Чисти"', 'Чисти', lambda: keys('Tab'))
    hears("Tab into the text's letters", 'Буква на текста', lambda: keys('Tab'))
    hears('Down there: the first letter', r'\bR\b', lambda: keys('Down'))
    hears('Down again: the second', r'\bO\b', lambda: keys('Down'))
    picked = browser.evaluate(PICKED)
    hears('back to "Чисти"', 'Чисти', lambda: keys('shift+Tab'))
    changes = orca.handed()
    hears('the cleared state with the new square after Space on "Чисти"',
          r'празни.*квадрат: ред 1: [A-IK-Z]( [A-IK-Z]){4}; ред 2', lambda: keys('space'))
    few_changes('a new square with six steps cleared', changes)
    # Orca says nothing on entering a list box with nothing in it that it can see.
    hears('Tab into the text\'s letters, empty now: its name', 'Буква на текста', lambda: keys('Tab'))
    hears('back to "Чисти" again', 'Чисти', lambda: keys('shift+Tab'))
    said = presses_until('текст за криптиране', 'shift+Tab', 3)
    check('%s: back in the input box' % name, 'input', lesson.state(browser)['focus'])
    typed('abcdefghij' * 4)
    orca.silence()
    since = len(orca.spoken())
    typed('xyz')
    orca.wait_for(re.compile('полето е пълно'), 20, since)
    said = ' | '.join(orca.spoken()[since:])
    check("%s: the full box told once for three refused keys: '%s'" % (name, said), 1, said.count('полето е пълно'))

    # The square by table navigation in browse mode: cells with their letters, no pick touched.
    changes = orca.handed()
    keys('Return')  # a result to keep picked
    orca.wait_for(CIPHER_HEARD, 20, len(orca.spoken()))
    few_changes('Return with forty letters', changes)
    browser.evaluate("document.querySelector('#list-1').children[1].click()")
    picked = browser.evaluate(PICKED)
    square = lesson.state(browser)['square']
    # Out of the box first, clicking beside the window as a pupil would: Orca is then in browse
    # mode on the page. Insert+a alone raced the box's rewriting in Firefox, whose Orca went back
    # to focus mode and typed the t into the box; where t still finds no table, Orca is toggled.
    if window:
        subprocess.run(['xdotool', 'mousemove', '--window', window[0], '12', '300', 'click', '1'], timeout=30)
    orca.silence()
    # Into the table (t), down to its first row of letters (read with each column's number),
    # Right into one of its cells until Orca says a single letter, then table navigation.
    # Chromium sometimes leaves Orca's caret where Orca says "Not in a table" at the first
    # Alt+Shift key, or (on a busy machine) in focus mode, where those keys say nothing: the whole
    # approach is tried again, in browse mode, three times at most, and each try shown.
    def cells_read(said):
        letters = re.findall(r'(?:^|\| )([A-IK-Z])\.?(?= \||$)', said)
        numbers = re.findall(r'(?:^|\| )([1-5])\.?(?= |$)', said)
        return len(letters) >= 3 and all(letter in square for letter in letters) and len(numbers) >= 2

    for attempt in range(3):
        if attempt:
            into_mode('Browse mode')
        since = len(orca.spoken())
        keys('t')
        found = 'Polybius квадрат' in orca.wait_for(re.compile('Polybius квадрат'), 10, since)
        if not found:
            into_mode('Browse mode')
            since = len(orca.spoken())
            keys('t')
            found = 'Polybius квадрат' in orca.wait_for(re.compile('Polybius квадрат'), 10, since)
        check("%s: t: the square's table, try %d" % (name, attempt + 1), True, found)
        presses_until('column header', 'Down', 4)
        for _ in range(4):
            start = len(orca.spoken())
            keys('Right')
            orca.silence()
            if any(re.fullmatch(r'[A-IK-Z]\.?', u.strip()) for u in orca.spoken()[start:]):
                break
        since = len(orca.spoken())
        for key in ('alt+shift+Down', 'alt+shift+Right', 'alt+shift+Down', 'alt+shift+Right'):
            keys(key)
            orca.silence()
        said = ' | '.join(orca.spoken()[since:])
        if cells_read(said):
            break
        print("         (%s, try %d: '%s')" % (name, attempt + 1, said), flush=True)
    # Each cell its letter; a row's or a column's number as it changes.
    check('%s: table navigation reads cells of the square with their numbers: \'%s\'' % (name, said), True,
          cells_read(said))
    check('%s: and leaves the pick as it was' % name, picked, browser.evaluate(PICKED))


def main():
    url = sys.argv[1]
    work = tempfile.mkdtemp(prefix='bifid-orca-')
    orca = Orca(work)
    try:
        # Each browser switches its accessibility on for a screen reader on the bus; both are told.
        os.environ['GNOME_ACCESSIBILITY'] = '1'
        os.environ['ACCESSIBILITY_ENABLED'] = '1'
        # A window of the page alone (no address bar to start in), and no offer to translate it.
        with cdp.Chromium(headless=False, extra_args=['--force-renderer-accessibility', '--app=about:blank',
                                                      '--accept-lang=bg', '--disable-features=Translate']) as chrome:
            take_lesson(orca, chrome, 'Chromium', url)
        with bidi.Firefox(headless=False, extra_prefs=[('accessibility.force_disabled', '0')]) as firefox:
            take_lesson(orca, firefox, 'Firefox', url)
    finally:
        orca.close()
        if os.environ.get('BIFID_ORCA_KEEP'):
            print('kept in ' + work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    done()


if __name__ == '__main__':
    main()
