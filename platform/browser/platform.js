// The browser's half of the page's platform, imported by the compiled rules as "platform": one
// character's capital and NFC from the browser's own Unicode tables, and the random source's
// numbers from a small generator seeded from the clock (or a fixed sequence a test hands in).

// A 32-bit generator (mulberry32): plenty for drawing squares, and the same in every browser.
export function clockRandom() {
  let state = 0;
  return {
    seed() {
      state = (Date.now() ^ Math.floor(performance.now() * 1000)) >>> 0;
    },
    next() {
      state = (state + 0x6d2b79f5) >>> 0;
      let t = state;
      t = Math.imul(t ^ (t >>> 15), t | 1);
      t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    },
  };
}

// UTF-16 units to a string as they are: TextDecoder would replace a lone surrogate, which the
// rules must see to drop it themselves.
export function unitsToString(units) {
  let text = '';
  for (let i = 0; i < units.length; i += 8192)
    text += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
  return text;
}

// memory() gives the module's memory as it is now (it moves when it grows); random is
// clockRandom() or a stand-in with the same two calls.
export function platformImports(memory, random) {
  return {
    upper_case(character) {
      const c = character >>> 0;
      if (c > 0x10ffff)
        return c;
      const upper = String.fromCodePoint(c).toUpperCase();
      const first = upper.codePointAt(0);
      // The simple mapping: a character whose capital is longer ("ß", "SS") stays as it is.
      return upper.length === (first > 0xffff ? 2 : 1) ? first : c;
    },
    compose(text, length, out, capacity) {
      const composed = unitsToString(new Uint16Array(memory(), text, length)).normalize('NFC');
      const count = Math.min(composed.length, capacity);
      const target = new Uint16Array(memory(), out, count);
      for (let i = 0; i < count; ++i)
        target[i] = composed.charCodeAt(i);
      return count;
    },
    next_random: () => random.next(),
    seed_random_from_clock: () => random.seed(),
  };
}
