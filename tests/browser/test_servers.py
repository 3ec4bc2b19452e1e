#!/usr/bin/python3
"""The teacher's server lines tried by what they do: Debian's nginx (with its brotli module),
Apache and lighttpd each serve a copy of the folder at /bifid/ with exactly the lines of the
folder's README.html, taken from its <pre> block under each server's heading; only the paths the
teacher is told to replace are replaced. Over HTTP: index.html asked for again each time
("no-cache", a validator, 304 when unchanged), the files named for their content kept for a year
and immutable, the packed copies sent to a client that accepts them (br, gzip) with the file's own
type and "Vary: Accept-Encoding", the plain bytes to one that accepts none.
Each server runs in the foreground from a configuration in a temporary folder, on a free port of
127.0.0.1, never as Debian's service.
Usage: test_servers.py SITE-URL ... SITE-DIR   (see run.sh; only SITE-DIR, the last, is used)"""
import gzip
import html.parser
import http.client
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks  # noqa: E402

site = os.path.abspath(sys.argv[-1])
root_user = os.getuid() == 0
YEAR = 31536000


class Lines(html.parser.HTMLParser):
    """The text of the first <pre> after each <h3>, by the heading's text."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.blocks, self._heading, self._tag, self._text = {}, None, None, ''

    def handle_starttag(self, tag, attrs):
        if tag in ('h3', 'pre'):
            self._tag, self._text = tag, ''

    def handle_endtag(self, tag):
        if tag != self._tag:
            return
        if tag == 'h3':
            self._heading = self._text.strip()
        elif self._heading and self._heading not in self.blocks:
            self.blocks[self._heading] = self._text
        self._tag = None

    def handle_data(self, data):
        if self._tag:
            self._text += data


def teachers_lines(server, replaced):
    """The README's lines for SERVER, with each path the teacher is told to replace replaced as
    REPLACED maps it; a path that is not in the lines is an error, not a silent skip."""
    parser = Lines()
    with open(os.path.join(site, 'README.html'), encoding='utf-8') as f:
        parser.feed(f.read())
    lines = parser.blocks.get(server)
    if lines is None:
        raise ValueError('README.html has no <pre> under a heading "%s"' % server)
    for old, new in replaced.items():
        if old not in lines:
            raise ValueError('the %s lines no longer name %s' % (server, old))
        lines = lines.replace(old, new)
    return lines


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def nginx(work, port):
    lines = teachers_lines('nginx', {})
    config = f"""
{'user www-data;' if root_user else ''}
pid {work}/nginx.pid;
error_log {work}/error.log;
daemon off;
include /etc/nginx/modules-enabled/*.conf;
events {{}}
http {{
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    # as Debian's own nginx.conf has it
    gzip on;
    access_log off;
    client_body_temp_path {work}/body;
    proxy_temp_path {work}/proxy;
    fastcgi_temp_path {work}/fastcgi;
    uwsgi_temp_path {work}/uwsgi;
    scgi_temp_path {work}/scgi;
    server {{
        listen 127.0.0.1:{port};
        root {work}/root;
{lines}
    }}
}}
"""
    return config, ['/usr/sbin/nginx', '-e', work + '/error.log', '-c', work + '/server.conf']


def apache(work, port):
    lines = teachers_lines('Apache', {'/var/www/html/bifid': work + '/root/bifid'})
    # The modules Debian enables on installing it, and the two the lines need (a2enmod).
    config = f"""
ServerRoot /etc/apache2
DefaultRuntimeDir {work}
PidFile {work}/apache.pid
ErrorLog {work}/error.log
Mutex file:{work} default
{'User www-data' if root_user else ''}
{'Group www-data' if root_user else ''}
IncludeOptional mods-enabled/*.load
IncludeOptional mods-enabled/*.conf
<IfModule !rewrite_module>
    Include mods-available/rewrite.load
</IfModule>
<IfModule !headers_module>
    Include mods-available/headers.load
</IfModule>
Listen 127.0.0.1:{port}
ServerName 127.0.0.1
DocumentRoot {work}/root
<Directory {work}/root>
    Require all granted
</Directory>
{lines}
"""
    return config, ['/usr/sbin/apache2', '-DFOREGROUND', '-f', work + '/server.conf']


def lighttpd(work, port):
    os.mkdir(work + '/compress')
    if root_user:
        shutil.chown(work + '/compress', 'www-data', 'www-data')
    lines = teachers_lines('lighttpd', {'/var/cache/lighttpd/compress/': work + '/compress/'})
    # The start of Debian's own lighttpd.conf, with this folder's places.
    config = f"""
server.modules = ( "mod_indexfile", "mod_access" )
server.document-root = "{work}/root"
server.pid-file = "{work}/lighttpd.pid"
server.bind = "127.0.0.1"
server.port = {port}
{'server.username = "www-data"' if root_user else ''}
{'server.groupname = "www-data"' if root_user else ''}
index-file.names = ( "index.html" )
include_shell "/usr/share/lighttpd/create-mime.conf.pl"
{lines}
"""
    return config, ['/usr/sbin/lighttpd', '-D', '-f', work + '/server.conf']


class Server:
    """A server on the folder's copy at /bifid/, from its own configuration in a temporary folder."""

    def __init__(self, make):
        self.work = tempfile.mkdtemp(prefix='bifid-server-')
        os.chmod(self.work, 0o755)  # the workers, as www-data, read the folder from here
        shutil.copytree(site, self.work + '/root/bifid')
        self.port = free_port()
        try:
            config, command = make(self.work, self.port)
        except Exception:
            shutil.rmtree(self.work, ignore_errors=True)
            raise
        with open(self.work + '/server.conf', 'w', encoding='utf-8') as f:
            f.write(config)
        self.log = open(self.work + '/output.log', 'w+', encoding='utf-8')
        self.process = subprocess.Popen(command, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 15
        while self.process.poll() is None and time.monotonic() < deadline:
            try:
                socket.create_connection(('127.0.0.1', self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.1)
        output = self.output()
        self.stop()
        raise RuntimeError('it did not start:\n' + output)

    def output(self):
        text = ''
        for name in ('output.log', 'error.log'):
            try:
                with open(os.path.join(self.work, name), encoding='utf-8', errors='replace') as f:
                    text += f.read()
            except OSError:
                pass
        return text

    def get(self, path, headers):
        connection = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        connection.putrequest('GET', path, skip_accept_encoding=True)
        for name, value in headers.items():
            connection.putheader(name, value)
        connection.endheaders()
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.work, ignore_errors=True)


def unpacked(encoding, body):
    if encoding == 'gzip':
        return gzip.decompress(body)
    if encoding == 'br':
        return subprocess.run(['brotli', '-dc'], input=body, capture_output=True, check=True).stdout
    return body


def max_age(cache_control):
    found = re.search(r'max-age=(\d+)', cache_control or '')
    return int(found.group(1)) if found else 0


def header_words(response, name):
    return {w.strip().lower() for v in response.headers.get_all(name) or [] for w in v.split(',')}


TYPES = {'.html': {'text/html'}, '.js': {'text/javascript', 'application/javascript'},
         '.wasm': {'application/wasm'}, '.woff2': {'font/woff2'}}
# A browser's own Accept-Encoding, one that takes gzip only, and clients that take none.
CLIENTS = (('br', 'gzip, deflate, br'), ('gzip', 'gzip'), (None, 'identity'), (None, None))


def try_server(name, make):
    try:
        server = Server(make)
    except Exception as error:
        checks.check('%s starts with the lines' % name, 'started', str(error).strip())
        return
    try:
        named = sorted(f for f in os.listdir(site) if re.search(r'\.[0-9a-f]{12}\.(js|wasm|woff2)$', f))
        checks.check('%s: the folder has its four named files' % name, 4, len(named))
        for file in ['index.html'] + named:
            with open(os.path.join(site, file), 'rb') as f:
                original = f.read()
            path = '/bifid/' if file == 'index.html' else '/bifid/' + file
            packed = os.path.exists(os.path.join(site, file + '.br'))
            for want, accept in CLIENTS:
                headers = {'Accept-Encoding': accept} if accept else {}
                response, body = server.get(path, headers)
                got = response.headers.get('Content-Encoding')
                sent = want if packed else None
                try:
                    same = unpacked(got, body) == original
                except Exception as error:
                    same = 'unpacking failed: %s' % error
                kind = (response.headers.get('Content-Type') or '').split(';')[0].strip()
                cache = header_words(response, 'Cache-Control')
                # What this answer should be, against what it is; each wrong one is shown whole.
                expected = {'status': 200, 'encoding': sent, 'the file, whole': True, 'type': True}
                actual = {'status': response.status, 'encoding': got, 'the file, whole': same,
                          'type': kind in TYPES[os.path.splitext(file)[1]] or kind}
                # A cache must not give a packed copy to a client that cannot unpack it; a plain
                # answer without Vary (lighttpd's) costs a cache's client only the packing.
                if sent:
                    expected['Vary: Accept-Encoding'] = True
                    actual['Vary: Accept-Encoding'] = 'accept-encoding' in header_words(response, 'Vary')
                if file == 'index.html':
                    validators = {k: response.headers[v] for k, v in
                                  (('If-None-Match', 'ETag'), ('If-Modified-Since', 'Last-Modified'))
                                  if response.headers.get(v)}
                    again, _ = server.get(path, dict(headers, **validators))
                    expected.update({'no-cache': True, 'a validator': True, 'asked again': 304})
                    actual.update({'no-cache': 'no-cache' in cache or sorted(cache),
                                   'a validator': bool(validators), 'asked again': again.status})
                else:
                    expected.update({'kept a year': True, 'immutable': True})
                    actual.update({'kept a year': max_age(response.headers.get('Cache-Control')) >= YEAR
                                   or sorted(cache), 'immutable': 'immutable' in cache or sorted(cache)})
                checks.check('%s: %s to "%s"' % (name, file, accept or 'no Accept-Encoding'), expected, actual)
    finally:
        server.stop()


for name, make in (('nginx', nginx), ('Apache', apache), ('lighttpd', lighttpd)):
    print('-- %s' % name, flush=True)
    try_server(name, make)
checks.done()
