#!/usr/bin/python3
"""A local SMTP server for the tests, on 127.0.0.1 only.

Listens on a free port and prints "PORT <n>" once it accepts connections.
Every message it accepts is kept in the output folder as msg-<n>.eml (the data
exactly as received, dot-unstuffed) and msg-<n>.json (envelope and the message
as Python's e-mail parser reads it). Everything received before any TLS is
appended to clear.log, so a test can tell what crossed the wire in clear.
The seconds the server spends storing each message are appended to
store-seconds.log, one line a message, so a benchmark can leave them out.

Modes: --tls none | starttls | implicit; --user/--password require AUTH.
Run it with Debian's /usr/bin/python3, which has python3-aiosmtpd.
"""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import logging
import os
import ssl
import sys
import threading
import time
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def b64(data):
    return base64.b64encode(data or b"").decode("ascii")


def describe(raw):
    """What a mail client would show of the message."""
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    result = {
        "subject": str(msg.get("Subject", "")),
        "headers": [[name, str(value)] for name, value in msg.items()],
        "content_type": msg.get_content_type(),
        "body": None,
        "body_charset": None,
        "body_encoding": None,
        "attachments": [],
    }
    for part in msg.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            result["attachments"].append({
                "filename": part.get_filename(),
                "content_type": part.get_content_type(),
                "data": b64(part.get_payload(decode=True)),
            })
        elif part.get_content_type() == "text/plain" and result["body"] is None:
            result["body"] = b64(part.get_payload(decode=True))
            result["body_charset"] = part.get_content_charset()
            result["body_encoding"] = part.get("Content-Transfer-Encoding")
    return result


class Store:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def path(self, name):
        return os.path.join(self.folder, name)

    def log_store_time(self, seconds):
        with open(self.path("store-seconds.log"), "a") as f:
            f.write("%.9f\n" % seconds)

    def log_clear(self, data):
        with open(self.path("clear.log"), "ab") as f:
            f.write(data)

    def keep(self, server, session, envelope):
        self.count += 1
        stem = "msg-%04d" % self.count
        raw = envelope.original_content
        with open(self.path(stem + ".eml"), "wb") as f:
            f.write(raw)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "login": (session.auth_data.login.decode("utf-8", "replace")
                      if isinstance(session.auth_data, LoginPassword) else None),
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "raw": b64(raw),
            "message": describe(raw),
        }
        # Written under another name first so that a reader never sees half a file.
        tmp = self.path(stem + ".tmp")
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False, indent=1)
        os.replace(tmp, self.path(stem + ".json"))


class Handler:
    def __init__(self, store):
        self.store = store

    async def handle_DATA(self, server, session, envelope):
        started = time.perf_counter()
        self.store.keep(server, session, envelope)
        self.store.log_store_time(time.perf_counter() - started)
        return "250 OK: message stored"


class Authenticator:
    def __init__(self, user, password):
        self.user = user.encode("utf-8")
        self.password = password.encode("utf-8")

    def __call__(self, server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == self.user and auth_data.password == self.password)
        if ok:
            return AuthResult(success=True, auth_data=auth_data)
        # Not handled: the server itself answers 535.
        return AuthResult(success=False, handled=False)


class RecordingSMTP(SMTP):
    """Notes every byte that arrives before the connection switched to TLS."""

    def __init__(self, *args, store, log_clear, **kwargs):
        super().__init__(*args, **kwargs)
        self._store = store
        self._log_clear = log_clear

    def data_received(self, data):
        if self._log_clear and self._tls_protocol is None:
            self._store.log_clear(data)
        super().data_received(data)


def tls_context(cert, key):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


async def main():
    # The deliberate "AUTH without TLS" set-up, aiosmtpd's deprecations and the
    # sessions that the client's certificate checks break off are expected here;
    # a failure in storing a message reaches the client as a 451 reply.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    warnings.simplefilter("ignore")

    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--tls", choices=["none", "starttls", "implicit"], default="none")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    args = parser.parse_args()

    loop = asyncio.get_running_loop()
    store = Store(args.out)

    context = tls_context(args.cert, args.key) if args.tls != "none" else None
    kwargs = dict(hostname="peer.test", ident="ORVO test peer", decode_data=False)
    if args.tls == "starttls":
        kwargs["tls_context"] = context
    if args.user is not None:
        kwargs["authenticator"] = Authenticator(args.user, args.password)
        kwargs["auth_required"] = True
        # Lets the peer offer AUTH without TLS, so that a test can catch a
        # client that would log in in clear.
        kwargs["auth_require_tls"] = args.tls == "starttls"
    handler = Handler(store)

    def factory():
        return RecordingSMTP(handler, store=store, log_clear=args.tls != "implicit",
                             loop=loop, **kwargs)

    server = await loop.create_server(
        factory, host="127.0.0.1", port=0,
        ssl=context if args.tls == "implicit" else None)

    # The test that started the server holds its standard input: when that
    # closes (the test ended, even by a crash), the server ends too, so that
    # no orphan keeps a test runner waiting.
    def watch_parent():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()

    port = server.sockets[0].getsockname()[1]
    print("PORT %d" % port, flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
