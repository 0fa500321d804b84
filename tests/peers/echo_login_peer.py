#!/usr/bin/python3
"""A careless mail or FTP server for the tests: it refuses every login and
repeats the credentials it was sent in its refusal, as a badly written server
might. Speaks just enough POP3 (USER/PASS), SMTP (AUTH PLAIN) or FTP (USER/PASS)
for a client to log in. Listens on 127.0.0.1, prints "PORT <n>" and ends when
its standard input closes.
"""

import argparse
import base64
import socket
import sys
import threading


def pop3(reply, line):
    word = line.split(" ", 1)[0].upper()
    if word == "CAPA":
        return reply("+OK\r\nUSER\r\n.")
    if word == "USER":
        return reply("+OK")
    if word == "PASS":
        return reply("-ERR [AUTH] wrong password " + line[5:])
    if word == "QUIT":
        reply("+OK bye")
        return False
    return reply("-ERR unknown command " + line)


def smtp(reply, line, state={}):
    word = line.split(" ", 1)[0].upper()
    if state.get("plain"):
        state["plain"] = False
        return reply("535 5.7.8 rejected " + base64.b64decode(line).replace(b"\0", b" ").decode("utf-8", "replace"))
    if word in ("EHLO", "HELO"):
        return reply("250-echo\r\n250 AUTH PLAIN")
    if word == "AUTH":
        parts = line.split(" ")
        if len(parts) < 3:
            state["plain"] = True
            return reply("334 ")
        return reply("535 5.7.8 rejected " + base64.b64decode(parts[2]).replace(b"\0", b" ").decode("utf-8", "replace"))
    if word == "QUIT":
        reply("221 bye")
        return False
    return reply("502 unknown command " + line)


def ftp(reply, line):
    word = line.split(" ", 1)[0].upper()
    if word == "USER":
        return reply("331 password please")
    if word == "PASS":
        return reply("530 login incorrect with " + line[5:])
    if word == "QUIT":
        reply("221 bye")
        return False
    return reply("502 unknown command " + line)


GREETINGS = {"pop3": "+OK echo ready", "smtp": "220 echo ready", "ftp": "220 echo ready"}


def serve(connection, protocol):
    handler = {"pop3": pop3, "smtp": smtp, "ftp": ftp}[protocol]
    state = {}
    stream = connection.makefile("rb")

    def reply(text):
        connection.sendall((text + "\r\n").encode("utf-8"))
        return True

    try:
        reply(GREETINGS[protocol])
        for raw in stream:
            line = raw.decode("utf-8", "replace").rstrip("\r\n")
            if protocol == "smtp":
                going = handler(reply, line, state)
            else:
                going = handler(reply, line)
            if not going:
                break
    except OSError:
        pass
    finally:
        connection.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--protocol", choices=sorted(GREETINGS), required=True)
    protocol = parser.parse_args().protocol
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)

    def accept():
        while True:
            try:
                connection, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=serve, args=(connection, protocol), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    print("PORT %d" % listener.getsockname()[1], flush=True)
    sys.stdin.read()
    listener.close()


if __name__ == "__main__":
    main()
