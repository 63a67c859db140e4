#!/usr/bin/python3
# Starts Debian's pyftpdlib on 127.0.0.1 at a free port for the download tests: one user
# "casino" with the given password and read access to ROOT. Prints "ftp <port>" once it
# listens, then serves until it is ended.
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: pyftpd.py ROOT PASSWORD\n")
        return 2
    authorizer = DummyAuthorizer()
    authorizer.add_user("casino", sys.argv[2], sys.argv[1], perm="elr")
    logging.basicConfig(level=logging.WARNING)
    handler = FTPHandler
    handler.authorizer = authorizer
    # The wrong-password test need not wait the usual pause before the 530.
    handler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", 0), handler)
    print("ftp %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
