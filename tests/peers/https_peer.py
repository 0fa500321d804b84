#!/usr/bin/python3
"""A local HTTPS server for the tests, on 127.0.0.1 only.

Serves the bytes of --body-file for every GET with --status, over TLS with the
certificate and key given. Listens on a free port and prints "PORT <n>" once it
accepts connections. Stops when its standard input closes.
"""

import argparse
import http.server
import ssl
import sys
import threading


def reply(handler, status, content_type, body):
    """Answers the request with the status and the body's bytes."""
    handler.send_response(status)
    handler.send_header("Content-Type", content_type)
    handler.send_header("Content-Length", str(len(body)))
    handler.end_headers()
    handler.wfile.write(body)


def serve(handler, cert, key):
    """Serves the request handler class over TLS on a free port of 127.0.0.1,
    prints "PORT <n>" once it accepts connections, and stops when standard
    input closes. The other HTTPS peers of the tests run on it too."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--body-file", required=True)
    parser.add_argument("--status", type=int, default=200)
    args = parser.parse_args()

    with open(args.body_file, "rb") as f:
        body = f.read()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            reply(self, args.status, "text/plain", body)

        def log_message(self, *unused):
            pass

    serve(Handler, args.cert, args.key)


if __name__ == "__main__":
    main()
