#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""SMTP server for the score mail tests, on 127.0.0.1 and a free port.

Prints "PORT <number>" once it listens, records what it saw (commands, logins, messages) as JSON in the
--record file after every event, and stops by itself after --lifetime seconds or when its stdin closes.
"""

import argparse
import asyncio
import email
import email.policy
import functools
import json
import os
import ssl
import sys
import threading
import logging
import warnings

from aiosmtpd.smtp import SMTP, AuthResult

parser = argparse.ArgumentParser()
parser.add_argument("--record", required=True)
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--implicit-tls", action="store_true", help="TLS from the first byte instead of STARTTLS")
parser.add_argument("--port", type=int, default=0)
parser.add_argument("--login", default="player")
parser.add_argument("--password", default="secret")
parser.add_argument("--refuse-recipient", default="")
parser.add_argument("--close-at", default="", help="close the connection when this command arrives")
parser.add_argument("--lifetime", type=float, default=120.0)
args = parser.parse_args()

# The server's own log and warnings (an aborted handshake, AUTH over implicit TLS) are expected here.
logging.getLogger("mail.log").setLevel(logging.CRITICAL + 1)
warnings.simplefilter("ignore")

record = {"commands": [], "logins": [], "messages": []}


def save():
    tmp = args.record + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(record, f)
    os.replace(tmp, args.record)


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address == args.refuse_recipient:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = {
            "mail_from": envelope.mail_from,
            "mail_options": envelope.mail_options,
            "rcpt_tos": envelope.rcpt_tos,
            "data": envelope.original_content.decode("latin-1"),
            "login": session.auth_data.login.decode("latin-1") if session.auth_data else "",
        }
        # What a mail reader shows: the display names and the text, decoded by Python's mail parser.
        try:
            parsed = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
            message["from_name"] = parsed["From"].addresses[0].display_name
            message["to_name"] = parsed["To"].addresses[0].display_name
            message["text"] = parsed.get_content().rstrip("\r\n")
        except Exception as e:  # recorded, so that the test shows why
            message["parse_error"] = repr(e)
        record["messages"].append(message)
        save()
        return "250 2.0.0 Queued"


def authenticator(server, session, envelope, mechanism, auth_data):
    login = auth_data.login.decode("latin-1")
    password = auth_data.password.decode("latin-1")
    encrypted = args.implicit_tls or server._tls_protocol is not None
    ok = login == args.login and password == args.password
    record["logins"].append({"mechanism": mechanism, "login": login, "ok": ok, "encrypted": encrypted})
    save()
    # handled=False: the server itself answers a failure with 535.
    return AuthResult(success=ok, handled=False, auth_data=auth_data)


class RecordingSMTP(SMTP):
    pass


def recording(verb):
    base = getattr(SMTP, "smtp_" + verb)

    @functools.wraps(base)
    async def method(self, arg):
        record["commands"].append(verb)
        save()
        if verb == args.close_at:
            self.transport.close()
            return
        return await base(self, arg)

    return method


for verb in ("EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "QUIT", "RSET", "NOOP"):
    setattr(RecordingSMTP, "smtp_" + verb, recording(verb))


def tls_context():
    if not args.cert:
        return None
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    return context


async def main():
    context = tls_context()
    loop = asyncio.get_running_loop()

    def factory():
        return RecordingSMTP(
            Handler(),
            hostname="test.invalid",
            tls_context=None if args.implicit_tls else context,
            authenticator=authenticator,
            auth_require_tls=not args.implicit_tls,
            auth_required=True,
        )

    server = await loop.create_server(factory, host="127.0.0.1", port=args.port,
                                      ssl=context if args.implicit_tls else None)
    save()
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)

    stop = asyncio.Event()

    def watch_stdin():
        while sys.stdin.buffer.read1(4096):
            pass
        loop.call_soon_threadsafe(stop.set)

    threading.Thread(target=watch_stdin, daemon=True).start()
    try:
        await asyncio.wait_for(stop.wait(), args.lifetime)
    except asyncio.TimeoutError:
        pass
    server.close()


asyncio.run(main())
