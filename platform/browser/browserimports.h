// What the page's script hands the compiled rules: the browser's own Unicode tables and the
// random source's numbers (platform.js beside this file answers each).
#pragma once

#include <cstddef>

#define BIFID_BROWSER_IMPORT(name) __attribute__((import_module("platform"), import_name(#name)))

extern "C" {
BIFID_BROWSER_IMPORT(upper_case) char32_t BrowserUpperCase(char32_t character);
// Writes at most capacity units of the text's NFC at out; returns how many it wrote.
BIFID_BROWSER_IMPORT(compose)
std::size_t BrowserCompose(const char16_t *text, std::size_t length, char16_t *out,
                           std::size_t capacity);
BIFID_BROWSER_IMPORT(next_random) double BrowserNextRandom();
BIFID_BROWSER_IMPORT(seed_random_from_clock) void BrowserSeedRandomFromClock();
}
