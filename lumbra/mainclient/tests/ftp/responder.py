#!/usr/bin/python3
# A scripted FTP server for the download tests: plays the reply scripts a real server
# never sends. Listens on 127.0.0.1 at a free port, prints "ftp <port>", takes one
# control connection and runs SCRIPT, one step a line:
#   send TEXT     sends TEXT on the control connection (\r, \n and \\ as escapes)
#   expect WORD   reads commands until one that starts with WORD
#   connect       opens the data connection to the address of the last PORT
#   data N        sends N bytes on the data connection
#   dataclose     closes the data connection
#   close         closes the control connection and ends the script
# Every command read goes to LOG, a line each (PORT without its address). After the
# script it reads and logs commands until the client closes the connection.
import socket
import sys


class Control:
    def __init__(self, conn, log):
        self.conn = conn
        self.log = log
        self.pending = b""
        self.port = None

    def command(self):
        while b"\n" not in self.pending:
            chunk = self.conn.recv(4096)
            if not chunk:
                return None
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        text = line.rstrip(b"\r").decode("latin-1")
        word = text.split(" ", 1)[0].upper()
        if word == "PORT":
            parts = [int(p) for p in text.split(" ", 1)[1].split(",")]
            self.port = (".".join(str(p) for p in parts[:4]), parts[4] * 256 + parts[5])
            text = "PORT"
        self.log.write(text + "\n")
        self.log.flush()
        return text


def unescape(text):
    return text.encode("latin-1").decode("unicode_escape").encode("latin-1")


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: responder.py SCRIPT LOG\n")
        return 2
    with open(sys.argv[1]) as f:
        steps = [line.rstrip("\n") for line in f if line.strip()]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print("ftp %d" % listener.getsockname()[1], flush=True)
    conn, _ = listener.accept()
    data = None
    with open(sys.argv[2], "w") as log:
        control = Control(conn, log)
        for step in steps:
            word, _, arg = step.partition(" ")
            if word == "send":
                conn.sendall(unescape(arg))
            elif word == "expect":
                while True:
                    text = control.command()
                    if text is None or text.upper().startswith(arg.upper()):
                        break
                if text is None:
                    break
            elif word == "connect":
                data = socket.create_connection(control.port)
            elif word == "data":
                n = int(arg)
                data.sendall(bytes((i * 7) & 255 for i in range(n)))
            elif word == "dataclose":
                data.close()
                data = None
            elif word == "close":
                conn.close()
                return 0
            else:
                sys.stderr.write("responder.py: unknown step %s\n" % step)
                return 2
        try:
            while control.command() is not None:
                pass
        except OSError:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
