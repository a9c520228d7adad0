#!/usr/bin/env python3
# The loopback stand-in of the update server for the update tests (see UpdateTestServer.h):
# python3 update_server.py FOLDER serves from FOLDER on 127.0.0.1 and writes its port to FOLDER/port.
import http.server, json, os, select, socket, sys, time, urllib.parse

root = sys.argv[1]

# How long an "endless" body lasts: far past any transfer's deadline and cap in the tests, yet
# finite, so a client library that drains a response when its handle is closed (Wine's WinINet
# reads to the end to keep the connection) ends that drain and lets its program exit.
ENDLESS_SECONDS = 30

# How long a stalled or trickled answer is held when the test does not release it: past the
# minute a test waits for the client's own limits to end a transfer, so that only those limits,
# not the server letting go, can end it in time, however slow the machine.
HELD_SECONDS = 120


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        with open(os.path.join(root, 'requests.log'), 'a') as log:
            log.write(json.dumps({'path': url.path, 'query': url.query,
                                  'ua': self.headers.get('User-Agent', '')}) + '\n')
        name = None
        if url.path == '/driver/query/':
            name = 'query-' + query.get('device', [''])[0]
        elif url.path == '/driver/download/':
            name = 'download-' + query.get('uid', [''])[0]
        elif url.path.startswith('/files/'):
            name = 'file-' + url.path[len('/files/'):]
        path = os.path.join(root, name) if name and '/' not in name else None
        behaviour = ''
        if path is not None and os.path.isfile(path + '.behaviour'):
            behaviour = open(path + '.behaviour').read().strip()
        # A hostile behaviour answers for its entry whether or not the entry has a body: a
        # stalled answer must stall, not turn into a quick 404.
        if path is None or not (os.path.isfile(path) or behaviour):
            self.send_response(404)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        body = b''
        if os.path.isfile(path):
            with open(path, 'rb') as f:
                body = f.read()
        status = 200
        if os.path.isfile(path + '.status'):
            status = int(open(path + '.status').read().strip())
        slow = 0.0
        if os.path.isfile(path + '.slow'):
            slow = float(open(path + '.slow').read().strip())
        hold = None
        if os.path.isfile(path + '.hold'):
            hold = int(open(path + '.hold').read().strip())
        # A release counts only when it comes after this request did: a later case that sets
        # the entry up again never takes back a release this request has not looked at yet.
        self.releases_before = self.releases(path)
        self.close_connection = True
        try:
            if behaviour:
                self.hostile(behaviour, path, body)
                return
            self.send_response(status)
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            if hold is not None:
                self.wfile.write(body[:hold])
                self.wfile.flush()
                self.wait_for_release(path)
                self.wfile.write(body[hold:])
            elif slow > 0:
                step = max(1, len(body) // 16)
                for at in range(0, len(body), step):
                    self.wfile.write(body[at:at + step])
                    self.wfile.flush()
                    time.sleep(slow / 16)
            else:
                self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def wait_for_release(self, path, seconds=60):
        # At most a minute: a test that failed before releasing leaves no thread behind for long.
        # A client that goes ends the wait too.
        end = time.monotonic() + seconds
        while not self.released(path) and time.monotonic() < end and not self.client_gone():
            time.sleep(0.01)

    def client_gone(self):
        readable, _, _ = select.select([self.connection], [], [], 0)
        if not readable:
            return False
        try:
            return self.connection.recv(1, socket.MSG_PEEK) == b''
        except OSError:
            return True

    @staticmethod
    def releases(path):
        try:
            with open(path + '.release') as f:
                return f.read().strip()
        except OSError:
            return ''

    def released(self, path):
        return self.releases(path) != self.releases_before

    def hostile(self, behaviour, path, body):
        if behaviour == 'stall':
            self.wait_for_release(path, HELD_SECONDS)
            return
        if behaviour == 'redirect':
            self.send_response(302)
            self.send_header('Location', open(path + '.location').read().strip())
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if behaviour == 'chunked':
            self.protocol_version = 'HTTP/1.1'
            self.send_response(200)
            self.send_header('Transfer-Encoding', 'chunked')
            self.send_header('Connection', 'close')
            self.end_headers()
            end = time.monotonic() + ENDLESS_SECONDS
            while time.monotonic() < end:
                self.wfile.write(b'%x\r\n%s\r\n' % (len(body), body))
                self.wfile.flush()
            return
        self.send_response(200)
        if behaviour == 'truncated':
            self.send_header('Content-Length', str(len(body) + 1000))
        elif behaviour == 'trickle':
            self.send_header('Content-Length', str(len(body)))
        elif behaviour == 'huge':
            self.send_header('Content-Length', str(10 ** 15))
        self.end_headers()
        if behaviour == 'truncated':
            self.wfile.write(body)
        elif behaviour == 'trickle':
            # A byte every 200 ms, never the last one, until released: a client whose HTTP
            # library cannot abort a read still gets a byte soon.
            end = time.monotonic() + HELD_SECONDS
            for at in range(len(body) - 1):
                if self.released(path) or time.monotonic() >= end:
                    return
                self.wfile.write(body[at:at + 1])
                self.wfile.flush()
                time.sleep(0.2)
            self.wait_for_release(path, max(0.0, end - time.monotonic()))
        elif behaviour == 'endless':
            piece = b'x' * 65536
            end = time.monotonic() + ENDLESS_SECONDS
            while time.monotonic() < end:
                self.wfile.write(piece)
        elif behaviour == 'huge':
            self.wfile.write(body[:16])

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
with open(os.path.join(root, 'port.tmp'), 'w') as f:
    f.write(str(server.server_address[1]))
os.replace(os.path.join(root, 'port.tmp'), os.path.join(root, 'port'))
server.serve_forever()
