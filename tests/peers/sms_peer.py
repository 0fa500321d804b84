#!/usr/bin/python3
"""A local HTTPS SMS gateway for the tests, on 127.0.0.1 only.

Answers every GET of /sms/json in the gateway's JSON form: with --reply accept
one message with status "0", with --reply reject one with status "2" and an
error text; any other path gets 404. --status replaces the HTTP status of the
answers. Each request is noted in --log as one JSON line: the path, the raw
query and the query's name/value pairs as the gateway decodes them. Uses the
certificate and key given, listens on a free port, prints "PORT <n>" once it
accepts connections and stops when its standard input closes.
"""

import argparse
import http.server
import json
import threading
import urllib.parse

from https_peer import reply, serve


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--reply", choices=["accept", "reject"], default="accept")
    parser.add_argument("--status", type=int, default=200)
    args = parser.parse_args()

    log = open(args.log, "a", buffering=1)
    lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            path, _, query = self.path.partition("?")
            items = urllib.parse.parse_qsl(query, keep_blank_values=True)
            with lock:
                log.write(json.dumps({"path": path, "query": query, "items": items}) + "\n")
            if path != "/sms/json":
                self.answer(404, {"error": "not found"})
                return
            to = dict(items).get("to", "")
            if args.reply == "accept":
                message = {"to": to, "message-id": "0A0000001", "status": "0",
                           "remaining-balance": "3.14", "message-price": "0.05", "network": "26201"}
            else:
                message = {"status": "2", "error-text": "Missing api_key"}
            self.answer(args.status, {"message-count": "1", "messages": [message]})

        def answer(self, status, document):
            reply(self, status, "application/json", json.dumps(document).encode("utf-8"))

        def log_message(self, *unused):
            pass

    serve(Handler, args.cert, args.key)


if __name__ == "__main__":
    main()
