"""The pass/fail lines of the browser tests, in the form the real-window scripts print them."""
import sys
import time

_failures = 0
_passes = 0


def check(what, expected, actual):
    global _failures, _passes
    if expected == actual:
        print('PASS   : ' + what, flush=True)
        _passes += 1
        return True
    print("FAIL!  : %s: expected '%s', got '%s'" % (what, expected, actual), flush=True)
    _failures += 1
    return False


def expect(what, expected, probe, timeout=6.0):
    """Retries probe() until it gives expected, for a few seconds at most: the page answers events
    in its own time."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            actual = probe()
        except Exception as error:  # a probe that cannot answer yet is retried too
            actual = 'error: %s' % error
        if actual == expected or time.monotonic() > deadline:
            return check(what, expected, actual)
        time.sleep(0.15)


def done():
    """Prints the count; exits non-zero if any check failed."""
    print('%d passed, %d failed' % (_passes, _failures), flush=True)
    sys.exit(1 if _failures else 0)
