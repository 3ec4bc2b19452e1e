#!/usr/bin/python3
"""Serves a site folder on 127.0.0.1 as README's server lines make nginx do: the .br or .gz copy of
a file to a browser that accepts it (brotli first), with the original's type; the scripts, the
module and the face, whose names carry their content's hash, as kept for good ("max-age=31536000, immutable"),
and every other file with "Cache-Control: no-cache" and its time, so that a second visit asks for
index.html, gets "not modified" and takes the rest from its cache.
Prints "port N" once it listens.
Usage: serve.py DIR [--plain | --cut | --slow]   (--plain: the files as they are, never a copy;
--cut: the .wasm as a dropped connection gives it, its first half and then the end of the
connection; --slow: the .wasm at about 400 kB/s, as a school's line gives it)"""
import email.utils
import http.server
import os
import re
import sys
import time

COPIES = (('br', '.br'), ('gzip', '.gz'))
# As README's server lines match them: a name the build gave for the file's content.
NAMED_FOR_CONTENT = re.compile(r'\.[0-9a-f]{12}\.(js|wasm|woff2)$')


class Handler(http.server.SimpleHTTPRequestHandler):
    plain = False
    cut = False
    slow = False

    def log_message(self, *args):
        pass

    def end_headers(self):
        kept = NAMED_FOR_CONTENT.search(self.path.split('?')[0])
        self.send_header('Cache-Control', 'max-age=31536000, immutable' if kept else 'no-cache')
        super().end_headers()

    def copyfile(self, source, outputfile):
        program = self.path.split('?')[0].endswith('.wasm')
        if self.slow and program:
            while chunk := source.read(40_000):
                outputfile.write(chunk)
                outputfile.flush()
                time.sleep(0.1)
            return None
        if not self.cut or not program:
            return super().copyfile(source, outputfile)
        size = os.fstat(source.fileno()).st_size
        outputfile.write(source.read(size // 2))
        outputfile.flush()
        self.close_connection = True

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split('?')[0].endswith('/'):
            path = os.path.join(path, 'index.html')
        accepted = {part.split(';')[0].strip() for part in self.headers.get('Accept-Encoding', '').split(',')}
        if not self.plain and os.path.isfile(path):
            for encoding, suffix in COPIES:
                if encoding in accepted and os.path.isfile(path + suffix):
                    return self._send_copy(path, path + suffix, encoding)
        return super().send_head()

    def _send_copy(self, original, copy, encoding):
        f = open(copy, 'rb')
        stat = os.fstat(f.fileno())
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    f.close()
                    self.send_response(304)
                    self.send_header('Vary', 'Accept-Encoding')
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(original))
        self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(stat.st_size))
        self.send_header('Last-Modified', self.date_time_string(int(stat.st_mtime)))
        self.end_headers()
        return f


def main():
    folder = sys.argv[1]
    Handler.plain = '--plain' in sys.argv[2:] or '--cut' in sys.argv[2:]
    Handler.cut = '--cut' in sys.argv[2:]
    Handler.slow = '--slow' in sys.argv[2:]
    Handler.extensions_map = dict(Handler.extensions_map, **{'.wasm': 'application/wasm', '.js': 'text/javascript',
                                                               '.woff2': 'font/woff2'})
    handler = lambda *a, **k: Handler(*a, directory=folder, **k)  # noqa: E731
    with http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler) as server:
        print('port %d' % server.server_address[1], flush=True)
        server.serve_forever()


if __name__ == '__main__':
    main()
