#!/usr/bin/env python3
"""An FTP server on 127.0.0.1 at a free port, over the folder given, for one account; it
prints "PORTA <port>" once it accepts connections and ends with its parent.
Usage: server_ftp.py FOLDER USER PASSWORD [--blocca-elenco]
With --blocca-elenco the first name list it is asked for never gets an answer."""
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

logging.basicConfig(level=logging.ERROR)
logging.getLogger("pyftpdlib").setLevel(logging.ERROR)
cartella, utente, password = sys.argv[1:4]
blocca = "--blocca-elenco" in sys.argv[4:]


class Gestore(FTPHandler):
    elenchi_bloccati = 1 if blocca else 0
    auth_failed_timeout = 0  # a refused log-in answers at once

    def ftp_NLST(self, path):
        if Gestore.elenchi_bloccati > 0:
            Gestore.elenchi_bloccati -= 1
            return  # no reply: the client waits until it gives up
        return super().ftp_NLST(path)


autorizzazioni = DummyAuthorizer()
autorizzazioni.add_user(utente, password, cartella, perm="elradfmwMT")
Gestore.authorizer = autorizzazioni
server = FTPServer(("127.0.0.1", 0), Gestore)
genitore = os.getppid()
print("PORTA %d" % server.socket.getsockname()[1], flush=True)
while os.getppid() == genitore:
    server.serve_forever(timeout=0.5, blocking=False)
server.close_all()
