#!/usr/bin/python3
"""A local POP3 server for the tests: dovecot on 127.0.0.1 with one mailbox.

Writes a private configuration (from dovecot-pop3.conf.in beside this script),
a password file and an empty Maildir into --folder, starts dovecot in the
foreground as a child, waits until it greets and prints "PORT <n>" (plain
POP3, with STLS when --tls starttls) and "TLSPORT <n>" (implicit TLS, 0 when
there is none), then "READY". Messages are added by dropping files into
<folder>/Maildir/new.

The server ends when this script's standard input closes (the test that
started it ended, even by a crash) or on SIGTERM, so that no server is left
to keep a test runner waiting.
"""

import argparse
import grp
import os
import pwd
import signal
import socket
import subprocess
import sys
import threading
import time

DOVECOT = "/usr/sbin/dovecot"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def greets(port, deadline):
    while time.monotonic() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=2) as s:
                if s.recv(64).startswith(b"+OK"):
                    return True
        except OSError:
            pass
        time.sleep(0.05)
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--tls", choices=["none", "starttls"], default="none")
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    args = parser.parse_args()

    folder = os.path.abspath(args.folder)
    here = os.path.dirname(os.path.abspath(__file__))

    # As root (CI), dovecot's own service users run the login and internal
    # processes and "nobody" owns the mailbox; otherwise everything runs as
    # the user who started the test.
    if os.geteuid() == 0:
        login_user, internal_user, internal_group = "dovenull", "dovecot", "dovecot"
        mail = pwd.getpwnam("nobody")
    else:
        me = pwd.getpwuid(os.geteuid())
        login_user = internal_user = me.pw_name
        internal_group = grp.getgrgid(os.getegid()).gr_name
        mail = me

    port = free_port()
    tls_port = free_port() if args.tls == "starttls" else 0
    fields = {
        "FOLDER": folder,
        "PORT": str(port),
        "TLS_PORT": str(tls_port),
        "SSL": "yes" if args.tls == "starttls" else "no",
        "CERT": os.path.abspath(args.cert),
        "KEY": os.path.abspath(args.key),
        "LOGIN_USER": login_user,
        "INTERNAL_USER": internal_user,
        "INTERNAL_GROUP": internal_group,
    }
    with open(os.path.join(here, "dovecot-pop3.conf.in")) as f:
        config = f.read()
    for name, value in fields.items():
        config = config.replace("@%s@" % name, value)
    config_path = os.path.join(folder, "dovecot.conf")
    with open(config_path, "w") as f:
        f.write(config)

    home = os.path.join(folder, "home")
    with open(os.path.join(folder, "passwd"), "w") as f:
        f.write("%s:{PLAIN}%s:%d:%d::%s::\n" % (args.user, args.password, mail.pw_uid, mail.pw_gid, home))

    os.chmod(folder, 0o711)
    for path in (home, os.path.join(folder, "Maildir"),
                 *(os.path.join(folder, "Maildir", sub) for sub in ("new", "cur", "tmp"))):
        os.makedirs(path, exist_ok=True)
        os.chmod(path, 0o755)
        if os.geteuid() == 0:
            os.chown(path, mail.pw_uid, mail.pw_gid)

    server = subprocess.Popen([DOVECOT, "-F", "-c", config_path], stdin=subprocess.DEVNULL)

    stopping = threading.Event()

    def stop(*_):
        if stopping.is_set():
            return
        stopping.set()
        if server.poll() is None:
            server.terminate()
            try:
                server.wait(5)
            except subprocess.TimeoutExpired:
                server.kill()

    def watch_parent():
        sys.stdin.buffer.read()
        stop()

    signal.signal(signal.SIGTERM, lambda *_: stop())
    threading.Thread(target=watch_parent, daemon=True).start()

    # Within the test's own wait for READY, so that dovecot's log is shown.
    if not greets(port, time.monotonic() + 50):
        stop()
        log = os.path.join(folder, "dovecot.log")
        if os.path.exists(log):
            sys.stderr.write(open(log, errors="replace").read())
        sys.stderr.write("pop3_peer: dovecot did not start\n")
        sys.exit(1)

    print("PORT %d" % port, flush=True)
    print("TLSPORT %d" % tls_port, flush=True)
    print("READY", flush=True)
    while server.poll() is None and not stopping.is_set():
        time.sleep(0.1)
    stop()
    server.wait()


if __name__ == "__main__":
    main()
