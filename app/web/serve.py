#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the browser build's folder as a static host should: a file's .br or .gz copy when the
browser takes that encoding (Content-Encoding, the original's Content-Type, Vary), .wasm as
application/wasm, and every answer to be checked again before a cached copy is used.

    serve.py FOLDER [--port 8000]
"""

import argparse
import email.utils
import functools
import http.server
import os

# Best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def end_headers(self):
        # A new build must replace what a browser keeps: it asks, and gets 304 when nothing changed.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def accepted(self):
        return {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isfile(path):
            for encoding, suffix in ENCODINGS:
                if encoding in self.accepted() and os.path.isfile(path + suffix):
                    return self.send_encoded(path, path + suffix, encoding)
        return super().send_head()

    def send_encoded(self, original, path, encoding):
        stat = os.stat(path)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(http.HTTPStatus.NOT_MODIFIED)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        f = open(path, "rb")
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(original))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8000)
    args = parser.parse_args()
    handler = functools.partial(PageHandler, directory=args.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
