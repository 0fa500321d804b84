#!/usr/bin/python3
"""A local FTP server for the tests, on 127.0.0.1 only (pyftpdlib).

One account, --user / --password, whose login folder is --home (it must
exist; the account may read, write and create folders there). With --cert and
--key the server offers explicit TLS (AUTH TLS) and asks for it before the
login; without them it speaks plain FTP and refuses AUTH. Listens on a free
port, prints "PORT <n>" once it accepts connections and stops when its
standard input closes. With --command-log it notes the name of every command
it receives, with the argument of CWD, MKD and STOR only (never a login), so a
test can see what a client sent. With --wire-log it keeps every byte the
client sends on the control connection, as received (so on a plain session,
what crossed the network in clear). With --login-folder the session starts in
that folder of --home, so that --home holds the folders beside it. With
--refuse-stor-suffix an upload of a name ending in it is answered "452" (no
room left), as a full server answers, and nothing of it is stored.
"""

import argparse
import logging
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--home", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--command-log", help="file that receives the commands, one a line")
    parser.add_argument("--wire-log", help="file that receives the control connection's bytes")
    parser.add_argument("--login-folder", help="folder of --home in which a session starts")
    parser.add_argument("--refuse-stor-suffix", help="uploads of names ending in it are refused with 452")
    args = parser.parse_args()

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.home, perm="elradfmwMT")

    if args.cert:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class DataHandler(TLS_DTPHandler):
            # pyftpdlib drops a data connection that is readable before the
            # transfer command arrives, which is what a client's early TLS
            # handshake on it looks like; wait for the command instead.
            def readable(self):
                if not self.receive and not self._initialized:
                    return False
                return super().readable()

        class Handler(TLS_FTPHandler):
            dtp_handler = DataHandler

        Handler.certfile = args.cert
        Handler.keyfile = args.key
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    else:

        class Handler(FTPHandler):
            pass

    if args.command_log:
        log = open(args.command_log, "a", buffering=1)

        def pre_process_command(self, line, cmd, arg, _base=Handler.pre_process_command):
            shown = cmd.upper()
            if shown in ("CWD", "MKD", "STOR"):
                shown += " " + arg
            log.write(shown + "\n")
            return _base(self, line, cmd, arg)

        Handler.pre_process_command = pre_process_command

    if args.wire_log:
        wire = open(args.wire_log, "ab", buffering=0)

        def collect_incoming_data(self, data, _base=Handler.collect_incoming_data):
            wire.write(data if isinstance(data, bytes) else data.encode("latin-1"))
            return _base(self, data)

        def found_terminator(self, _base=Handler.found_terminator):
            wire.write(b"\r\n")
            return _base(self)

        Handler.collect_incoming_data = collect_incoming_data
        Handler.found_terminator = found_terminator

    if args.login_folder:
        start = "/" + args.login_folder

        def on_login(self, username, _base=Handler.on_login):
            self.fs.cwd = start
            return _base(self, username)

        Handler.on_login = on_login

    if args.refuse_stor_suffix:
        suffix = args.refuse_stor_suffix

        def ftp_STOR(self, file, mode="w", _base=Handler.ftp_STOR):
            if file.endswith(suffix):
                self.respond("452 Insufficient storage space.")
                return None
            return _base(self, file, mode)

        Handler.ftp_STOR = ftp_STOR

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.1
    Handler.passive_ports = None
    Handler.masquerade_address = None
    Handler.banner = "ORVO test FTP server ready."

    server = FTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, kwargs={"handle_exit": False}, daemon=True).start()
    print("PORT %d" % server.address[1], flush=True)
    sys.stdin.read()
    server.close_all()


if __name__ == "__main__":
    main()
