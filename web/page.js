// The page's script: loads the rules (the C++ core compiled to WebAssembly) and draws what they
// say. It holds no rule of its own: the limit, normalisation, encryption, the step lists and every
// square come from the module, through the C interface of web/binding.cpp.
import { clockRandom, platformImports, unitsToString } from './platform.js';

globalThis.bifidPageRan = true; // for index.html's check that the script came

// What bifid_changes() reports, one bit for each part (binding.cpp's Change).
const SQUARE = 1, INPUT = 2, OUTPUT = 4, LISTS = 8, SELECTION = 16;
export const INPUT_TEXT = 0, OUTPUT_TEXT = 1, FIRST_STEP_LIST = 1, LAST_STEP_LIST = 4;

class RulesStopped extends Error {}

// The module's C interface, in JavaScript's strings.
class Rules {
  constructor(exports) {
    this.exports = exports;
  }
  read(pointer) {
    const e = this.exports;
    return unitsToString(new Uint16Array(e.memory.buffer, pointer, e.bifid_length()));
  }
  start() { this.exports.bifid_start(); }
  // The input box's text kept within the limit, as the desktop's box keeps it, then handed to
  // the rules; returns the text they hold, where the cursor is in it, and whether it was over.
  setInput(text, cursor) {
    const e = this.exports;
    this.fill(text);
    const at = e.bifid_fit_input(cursor);
    e.bifid_set_input();
    return { text: this.text2(INPUT_TEXT), cursor: at, cut: Boolean(e.bifid_input_was_cut()) };
  }
  // The text handed to the rules as it is, as a model's caller may (the shared table of cases).
  setInputUnlimited(text) {
    this.fill(text);
    this.exports.bifid_set_input();
  }
  fill(text) {
    const e = this.exports;
    const pointer = e.bifid_input_buffer(text.length);
    const units = new Uint16Array(e.memory.buffer, pointer, text.length);
    for (let i = 0; i < text.length; ++i)
      units[i] = text.charCodeAt(i);
  }
  get maxInputLength() { return this.exports.bifid_max_input_length(); }
  encrypt() { this.exports.bifid_encrypt(); }
  clear() { this.exports.bifid_clear(); }
  selectStep(row) { this.exports.bifid_select_step(row); }
  changes() { return this.exports.bifid_changes(); }
  text2(index) { return this.read(this.exports.bifid_text2(index)); }
  cell(cell) { return this.read(this.exports.bifid_cell(cell)); }
  get stepCount() { return this.exports.bifid_step_count(); }
  entry(index, row) { return this.read(this.exports.bifid_entry(index, row)); }
  get selectedStep() { return this.exports.bifid_selected_step(); }
}

function importsFor(getExports, random) {
  return {
    platform: platformImports(() => getExports().memory.buffer, random),
    env: { emscripten_notify_memory_growth() {} },
    // Only abort() ends the rules: the page is then told, and the module is used no more.
    wasi_snapshot_preview1: {
      proc_exit(code) { throw new RulesStopped(`the rules stopped (${code})`); },
    },
  };
}

// The rules from the module's bytes (node, the tests) or its compiled form; random is the page's
// clock-seeded generator unless a test hands in a fixed sequence.
export async function loadRules(module, random = clockRandom()) {
  let exports = null;
  const instance = await WebAssembly.instantiate(module, importsFor(() => exports, random));
  exports = (instance.instance || instance).exports;
  exports._initialize();
  return new Rules(exports);
}

if (globalThis.document)
  startPage();

function startPage() {
  const byId = id => document.getElementById(id);
  const input = byId('input'), output = byId('output');
  const encryptButton = byId('encrypt'), clearButton = byId('clear');
  const status = byId('status');
  let squareBody = document.querySelector('#square tbody');
  const cells = [...squareBody.querySelectorAll('td')];
  const lists = [1, 2, 3, 4].map(n => byId(`list-${n}`)); // each made anew by a press (madeAnew)
  const again = ' Заредете страницата отново; ако грешката остане, съобщете на този, който поддържа сайта.';
  let rules = null;

  // The one live region: each call is told, the same words again too. A screen reader skips a
  // message the same as the last, so the same words come each second time with a no-break space
  // after them (not heard, not seen), in a new node, which both browsers tell as new.
  let lastTold = null, marked = false;
  function say(text, failed = false) {
    marked = text !== '' && text === lastTold && !marked;
    lastTold = text;
    const line = document.createElement('span');
    line.textContent = marked ? text + '\u00a0' : text;
    status.replaceChildren(line);
    status.className = failed ? 'failed' : '';
  }
  function fail(text) {
    say(text, true);
    for (const control of [input, encryptButton, clearButton])
      control.disabled = true;
  }

  // --- Drawing what the rules hold ---
  function draw() {
    const changed = rules.changes();
    if (changed & SQUARE)
      squareBody = madeAnew(squareBody, () => cells.forEach((cell, i) => { writeText(cell, rules.cell(i)); }));
    if (changed & INPUT)
      showInput(rules.text2(INPUT_TEXT));
    if (changed & OUTPUT)
      output.value = rules.text2(OUTPUT_TEXT);
    if (changed & LISTS)
      drawLists();
    if (changed & (LISTS | SELECTION))
      drawSelection();
  }
  // A press rewrites the square's body and each list as a new element in the old one's place,
  // the old one's rows moved into it: a screen reader is then told of one element made anew, not
  // of each row shown, hidden or rewritten. A forty-letter press was two hundred changes, and
  // Orca, falling behind on a busy machine, sets aside what the live region says after them.
  // Not for an element with the focus, which would lose it.
  function madeAnew(element, rewrite) {
    if (element.contains(document.activeElement)) {
      rewrite(element);
      return element;
    }
    const fresh = element.cloneNode(false);
    element.replaceWith(fresh);
    fresh.append(...element.childNodes);
    rewrite(fresh);
    return fresh;
  }
  // The own text node rewritten, not replaced: fewer nodes made on each press.
  function writeText(element, text) {
    if (!element.firstChild)
      element.append(text);
    else if (element.firstChild.data !== text)
      element.firstChild.data = text;
  }
  // Each list keeps its rows, as many as the longest text has steps, and shows as many as there
  // are: a press then only writes the forty rows' texts in each of the four (and moves them).
  let scrolled = false; // the lists were scrolled since they were last drawn
  // A screen reader is told of a box's new text as the browser works it out from the old one:
  // "Rodina" rewritten as "RODINA" would be heard as "ODINA". The box with the focus is emptied
  // first and written two frames later, once the browser has told the emptying: then the whole
  // text is heard. Anything typed meanwhile goes to the rules as any typing does.
  function showInput(text) {
    if (input.value === text)
      return;
    if (document.activeElement !== input || !input.value || !text) {
      input.value = text;
      return;
    }
    input.value = '';
    requestAnimationFrame(() => requestAnimationFrame(() => {
      if (input.value === '' && rules)
        input.value = rules.text2(INPUT_TEXT);
    }));
  }
  function drawLists() {
    const count = rules.stepCount;
    lists.forEach((old, slot) => {
      lists[slot] = madeAnew(old, list => fillList(list, slot, count));
    });
    scrolled = false;
  }
  function fillList(list, slot, count) {
    // The list's last child is its note that it is empty (index.html): the rows go before it.
    const empty = list.lastElementChild;
    for (let row = list.childElementCount - 1; row < Math.max(count, rules.maxInputLength); ++row) {
      const option = document.createElement('div');
      option.id = `step-${slot + 1}-${row}`;
      option.setAttribute('role', 'option');
      option.setAttribute('aria-selected', 'false');
      option.hidden = true;
      option.append('');
      list.insertBefore(option, empty);
    }
    const rows = list.children;
    for (let row = 0; row < rows.length - 1; ++row) {
      const option = rows[row], shown = row < count;
      const text = shown ? rules.entry(slot + FIRST_STEP_LIST, row) : '';
      writeText(option, text);
      if (option.hidden === shown)
        option.hidden = !shown;
    }
    if (empty.hidden !== count > 0)
      empty.hidden = count > 0;
    if (scrolled)
      list.scrollTop = 0;
  }
  function drawSelection() {
    const picked = rules.selectedStep;
    for (const list of lists) {
      for (const option of list.querySelectorAll('[aria-selected="true"]'))
        option.setAttribute('aria-selected', 'false');
      const option = picked >= 0 && picked < rules.stepCount ? list.children[picked] : null;
      if (option) {
        option.setAttribute('aria-selected', 'true');
        list.setAttribute('aria-activedescendant', option.id);
        scrollIntoList(list, option);
      } else {
        list.removeAttribute('aria-activedescendant');
      }
    }
  }
  function scrollIntoList(list, option) {
    if (option.offsetTop < list.scrollTop)
      list.scrollTop = option.offsetTop;
    else if (option.offsetTop + option.offsetHeight > list.scrollTop + list.clientHeight)
      list.scrollTop = option.offsetTop + option.offsetHeight - list.clientHeight;
  }

  // --- What the learner does ---
  // A full box is told once for a run of refused keys, once the run has paused: a screen reader
  // drops what it was about to say at each key pressed, so a message at the first refused key
  // would be lost to the next.
  const FULL_PAUSE_MS = 400;
  let full = 0; // the timer of the message still to come, while keys are being refused
  function fitInput() {
    const fitted = rules.setInput(input.value, input.selectionStart ?? input.value.length);
    if (fitted.text !== input.value) {
      input.value = fitted.text;
      input.setSelectionRange(fitted.cursor, fitted.cursor);
    }
    clearTimeout(full);
    full = fitted.cut ? setTimeout(() => {
      full = 0;
      say(`полето е пълно: най-много ${rules.maxInputLength} знака`);
    }, FULL_PAUSE_MS) : 0;
    rules.changes(); // the box already shows the text
  }
  input.addEventListener('input', event => {
    if (!event.isComposing)
      fitInput();
  });
  input.addEventListener('compositionend', fitInput);
  input.addEventListener('keydown', event => {
    if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      encrypt();
    }
  });
  function encrypt() {
    clearTimeout(full);
    rules.encrypt();
    draw();
    // Spelt, a space after each letter, as the window tells it: a screen reader would read the
    // letters as a word.
    const cipherText = rules.text2(OUTPUT_TEXT);
    say(cipherText ? `криптиран текст: ${[...cipherText].join(' ')}` : 'криптиран текст: няма латински букви');
  }
  function clear() {
    clearTimeout(full);
    rules.clear();
    draw();
    const rows = [];
    for (let row = 0; row < 5; ++row)
      rows.push(`ред ${row + 1}: ${cells.slice(5 * row, 5 * row + 5).map(c => c.textContent).join(' ')}`);
    say(`полетата са празни, нов квадрат: ${rows.join('; ')}`);
  }
  encryptButton.addEventListener('click', () => guarded(encrypt));
  clearButton.addEventListener('click', () => guarded(clear));

  // The step lists: one pick for all four, by click or tap and by the desktop's keys.
  function pick(row) {
    rules.selectStep(row);
    draw();
  }
  // Heard on the lists' container, once: a press puts new lists in place of the old.
  const steps = byId('steps');
  const listOf = event => event.target.closest('[role="listbox"]');
  steps.addEventListener('click', event => {
    const list = listOf(event);
    const option = event.target.closest('[role="option"]');
    if (list && option && !option.hidden && rules)
      guarded(() => pick([...list.children].indexOf(option)));
  });
  steps.addEventListener('keydown', event => {
    const list = listOf(event);
    if (!list || !rules || event.altKey || event.ctrlKey || event.metaKey)
      return;
    const count = rules.stepCount;
    const now = rules.selectedStep;
    const rowHeight = list.firstElementChild ? list.firstElementChild.offsetHeight : 1;
    const page = Math.max(1, Math.floor(list.clientHeight / rowHeight) - 1);
    const row = {
      ArrowDown: Math.min(now + 1, count - 1),
      ArrowUp: Math.max(now - 1, 0),
      Home: 0,
      End: count - 1,
      PageDown: Math.min(Math.max(now, 0) + page, count - 1),
      PageUp: Math.max(now - page, 0),
    }[event.key];
    if (row === undefined)
      return;
    event.preventDefault();
    if (count)
      guarded(() => pick(row));
  });
  // The four scroll as one, so that a step's row stays level across them. A scroll does not
  // bubble: it is heard on its way down.
  steps.addEventListener('scroll', event => {
    const list = event.target;
    if (!lists.includes(list))
      return;
    scrolled = true;
    for (const other of lists)
      if (other !== list && other.scrollTop !== list.scrollTop)
        other.scrollTop = list.scrollTop;
  }, true);

  function guarded(action) {
    try {
      action();
    } catch (e) {
      console.error(e);
      fail('Програмата спря поради грешка.' + again);
      rules = null;
    }
  }

  // --- Loading ---
  async function load() {
    if (location.protocol === 'file:')
      throw new Error('Страницата е отворена като файл от диска, а програмата се зарежда само от уеб сървър. '
                      + 'Сложете папката на уеб сървър и отворете адреса ѝ (вижте README.html в папката).');
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      throw new Error('Браузърът не изпълнява WebAssembly: тази възможност е изключена в него, вероятно '
                      + 'от правилата на училището или на организацията, която го поддържа. Помолете '
                      + 'администратора да разреши WebAssembly за този сайт или отворете страницата в друг браузър.');
    const file = 'bifid.wasm';
    let response;
    try {
      response = await fetch(new URL(file, import.meta.url));
    } catch (e) {
      throw new Error('Програмата не можа да се изтегли: няма връзка със сървъра.' + again);
    }
    if (!response.ok)
      throw new Error(`Програмата не можа да се зареди: сървърът не даде файла ${file} `
                      + `(отговор ${response.status}). Проверете дали файлът е качен на сървъра до index.html.`
                      + again);
    const cutOff = new Error(`Изтеглянето на ${file} прекъсна, преди файлът да дойде целият: връзката със `
                             + 'сървъра се е разпаднала или е твърде бавна.' + again);
    let bytes;
    try {
      bytes = await response.arrayBuffer();
    } catch (e) {
      throw cutOff;
    }
    // Firefox ends a download the network cut off as if it were complete: a file sent as it is
    // and shorter than the server said is a cut, not a damaged file.
    const length = Number(response.headers.get('Content-Length'));
    if (!response.headers.get('Content-Encoding') && length && bytes.byteLength < length)
      throw cutOff;
    try {
      return await loadRules(bytes);
    } catch (e) {
      console.error(e);
      throw new Error(`Файлът ${file} дойде непълен или повреден: връзката със сървъра може да е `
                      + 'прекъснала по време на изтеглянето, или файлът е от друга версия на страницата.'
                      + again);
    }
  }

  load().then(loaded => {
    rules = loaded;
    guarded(() => {
      rules.start();
      draw();
      drawLists(); // the rows made hidden, so that a press only fills them
      for (const control of [input, encryptButton, clearButton])
        control.disabled = false;
      say('');
      document.documentElement.dataset.ready = '';
      performance.mark('bifid-ready'); // for bench/browser.py
    });
  }, e => fail(e.message));
}
