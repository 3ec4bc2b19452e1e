// The shared table of cases (tests/cases/cipher-cases.tsv) against the page's own module and
// script, under node: each row's square laid out by the random source's contract, its input
// normalised and encrypted by the rules as the page loads them, with node's Unicode (the same
// ICU tables the browsers use) for the platform. Also the input box's limit, as the page keeps it.
// Usage: node tests/browser/cases.mjs SITE-DIR TABLE.tsv
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [site, tablePath] = process.argv.slice(2);
let passed = 0, failed = 0;
function check(what, expected, actual) {
  if (expected === actual) {
    console.log(`PASS   : ${what}`);
    ++passed;
  } else {
    console.log(`FAIL!  : ${what}: expected '${expected}', got '${actual}'`);
    ++failed;
  }
}

// The site's scripts are modules named .js: node takes them as such in a folder that says so.
const named = prefix => readdirSync(site).find(f => new RegExp(`^${prefix}\\.[0-9a-f]{12}\\.(js|wasm)$`).test(f));
const work = mkdtempSync(join(tmpdir(), 'bifid-cases-'));
for (const file of [named('page'), named('platform')])
  copyFileSync(join(site, file), join(work, file));
writeFileSync(join(work, 'package.json'), '{"type": "module"}\n');
const { loadRules } = await import(pathToFileURL(join(work, named('page'))).href);
rmSync(work, { recursive: true });
const module = await WebAssembly.compile(readFileSync(join(site, named('bifid'))));

// Square generation takes, for cell i, position round(u * 100) mod m of the letters left (in
// alphabetical order, without J): u = r / 100 picks position r.
function drawing(square) {
  const pool = [...'ABCDEFGHIKLMNOPQRSTUVWXYZ'];
  const values = [...square].map(letter => {
    const r = pool.indexOf(letter);
    pool.splice(r, 1);
    return r / 100;
  });
  return { seed() {}, next: () => values.length ? values.shift() : 0 };
}
const unescape = text => text.replace(/\\u\{([0-9A-Fa-f]+)\}|\\t|\\\\/g, (all, hex) =>
  hex ? String.fromCodePoint(parseInt(hex, 16)) : all === '\\t' ? '\t' : '\\');
const squareOf = rules => Array.from({ length: 25 }, (_, i) => rules.cell(i)).join('');

const rows = readFileSync(tablePath, 'utf-8').split('\n')
  .filter(line => line && !line.startsWith('#')).map(line => line.split('\t'));
for (const [tag, square, input, normalised, cipherText] of rows) {
  const rules = await loadRules(module, drawing(square));
  rules.start();
  rules.setInputUnlimited(unescape(input));
  rules.encrypt();
  check(`${tag}: square`, square, squareOf(rules));
  check(`${tag}: normalised`, normalised, rules.text2(0));
  check(`${tag}: ciphertext`, cipherText, rules.text2(1));
  const steps = Array.from({ length: rules.stepCount }, (_, row) => rules.entry(4, row)).join('');
  check(`${tag}: the fourth column spells the ciphertext`, cipherText, steps);
}

// The input box as the page keeps it: whole characters, at most forty of them.
const rules = await loadRules(module, drawing('ABCDEFGHIKLMNOPQRSTUVWXYZ'));
rules.start();
const fit = (text, cursor = text.length) => rules.setInput(text, cursor);
const forty = 'x'.repeat(40);
check('forty characters are kept', JSON.stringify({ text: forty, cursor: 40, cut: false }),
      JSON.stringify(fit(forty)));
check('a forty-first typed at the end is refused', JSON.stringify({ text: forty, cursor: 40, cut: true }),
      JSON.stringify(fit(forty + 'y')));
check('a paste in the middle keeps its beginning', JSON.stringify({ text: 'x'.repeat(20) + 'ab' + 'x'.repeat(18), cursor: 22, cut: true }),
      JSON.stringify(fit('x'.repeat(20) + 'abcd' + 'x'.repeat(18), 24)));
check('an emoji counts once and is never halved', JSON.stringify({ text: '😀'.repeat(40), cursor: 80, cut: true }),
      JSON.stringify(fit('😀'.repeat(41))));
check('a lone half of a pair is dropped, and is no full box', JSON.stringify({ text: 'ab', cursor: 2, cut: false }),
      JSON.stringify(fit('a\ud800b')));
check('a long paste fits without stopping the rules', 40, [...fit('q'.repeat(1 << 20)).text].length);

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
