#!/usr/bin/env python3
"""serve_site.py DIR PORT: serves the built site on 127.0.0.1 as a school's server should, each
file's .gz copy, where one lies beside it and the browser takes gzip, sent as the file itself with
Content-Encoding: gzip."""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        packed = path + ".gz"
        if (
            os.path.isfile(path)
            and os.path.isfile(packed)
            and "gzip" in self.headers.get("Accept-Encoding", "")
        ):
            with open(packed, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            return _Body(body)
        return super().send_head()


class _Body:
    def __init__(self, data):
        self.data = data

    def read(self, *_):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


if __name__ == "__main__":
    site, port = sys.argv[1], int(sys.argv[2])
    Handler.extensions_map = {**Handler.extensions_map, ".wasm": "application/wasm"}
    handler = functools.partial(Handler, directory=site)
    http.server.ThreadingHTTPServer(("127.0.0.1", port), handler).serve_forever()
