#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the hand-made seed inputs of every fuzz target into fuzz/corpus/<target>/ (run it again after a change).

Seeds are small: libFuzzer mutates them into the odd files the checks then hold to their properties."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def score_table(names_scores, trailing=b""):
    out = b""
    for name, score in names_scores:
        out += name.encode("latin-1").ljust(30, b" ")[:30] + struct.pack("<i", score)
    return out + trailing


defaults = [("Gobble %d" % (i + 1), 500 * (9 - i)) for i in range(10)]
put("score_file", "defaults", score_table(defaults))
put("score_file", "trailing", score_table(defaults, b"extra bytes kept"))
put("score_file", "short", score_table(defaults)[:100])
put("score_file", "cleared", b"\0" * 340)
put("score_file", "negative", score_table([("Jos\xe9", -1)] * 10))
put("score_file", "older_names", score_table([("  Zed", 9), ("\xa0\xa0Nb\tsp", 8), ("\r\nCR", 7), (" [x] ", 6),
                                              ("Ann\nLee]", 5), (" " * 30, 4), ("  \x07", 3), ("\tTab", 2),
                                              ("  \0gone", 1), ("Zed  ", 0)]))

put("score_name", "western", "Jos\u00e9 M\u00fcller \u20ac".encode("utf-8"))
put("score_name", "composed", "Rene\u0301 A\u030a \u212b x\u0301".encode("utf-8"))
put("score_name", "beyond", "Ay\u015fe \u5f20\u4e09 \U0001F600 ?".encode("utf-8"))
put("score_name", "malformed", b"a\xffb\xc3" + b"W" * 40)
put("score_name", "blanks", " \u00a0\u0416\u0430\u043d\u043d\u0430\u3000Z\u2003 ".encode("utf-8"))
put("score_name", "lines", "Ann\r\nLee\ttab\x07\u2028x\u200b".encode("utf-8"))
put("score_name", "brackets", "Bob][Evil [x]".encode("utf-8"))
put("score_name", "at_the_cut", ("a" * 29 + "e\u0301" + " " + "W" * 5).encode("utf-8"))

put("ini_file", "worm", "; settings\r\n[Matriz]\r\nDimensao_Matriz_X=30\r\nDimensao_Matriz_Y=20\r\nNivel=3\r\n")
put("ini_file", "quoted", "[A]\nx = \"a b\"\ny='c'\n\n[B]\nx=1\n  odd line\n[a]\nX=2\n")
put("ini_file", "damaged", "[A]\nx=1\0\n")
put("ini_file", "marked", "\xef\xbb\xbf[A]\rx=1\r\n; note\ny=2\r[B]\r\nz=3")

put("settings_store", "scores", "[Gobble]\nGobbleHighscore\\Score=4500\n[Quintet]\nHiscore\\Name=Ana\n")
put("settings_store", "general", "x=1\n[General]\ny=\"a, b\"\n; comment\n[a%2Fb]\nk\\l=@Invalid()\n")
put("settings_store", "slash_key", "[Gobble]\nx/=1\nScore=4500\n")
put("settings_store", "marked", "\xef\xbb\xbf[Gobble]\rGobbleHighscore\\Score=4500\r\n; note\n[Quintet]\rHiscore\\Name=Ana")
put("settings_store", "odd_lines", "mine\\\\old=1\n[Notes/]\nx=1\n[Quintet]\nHiscore\\Score=200\n/y=2\n[Notes/]\nx=1\n")
put("settings_store", "list", "[S]\nlist=a, b, c\nesc=\"\\\"q\\\"\"\r\nuni=%U00E9\n")

put("worm_settings", "sound", "[Matriz]\r\nDimensao_Matriz_X=30\r\nDimensao_Matriz_Y=20\r\nNivel=3\r\n")
put("worm_settings", "odd", "[matriz]\nDimensao_Matriz_X= 2.5e1 \nNivel=9\n")
put("worm_settings", "empty", "")
put("worm_settings", "marked", "\xef\xbb\xbf[Matriz]\rDimensao_Matriz_X=30\r\n; mine\nDimensao_Matriz_Y=25\rNivel=4")

pyramid_keys = [("Show Cards", "True"), ("Take", "3"), ("Cardback", "54"), ("Random Deck", "False"),
                ("Game", "7"), ("Sound", "True"), ("Wins", "2"), ("1-3", "0"), ("4-9", "1"),
                ("10-18", "0"), ("19-28", "4")]
put("pyramid_settings", "sound", "[Pyramid]\r\n" + "".join("%s=%s\r\n" % kv for kv in pyramid_keys))
put("pyramid_settings", "marked", "\xef\xbb\xbf[Pyramid]\r" + "".join("%s=%s\r" % kv for kv in pyramid_keys))
put("pyramid_settings", "odd", "[Pyramid]\nTake=1.5\nCardback=99\nShow Cards=maybe\nWins=1e9\n[Other]\nx=1\n")

put("checkers_settings", "defaults",
    "Move Speed=500\nForce Move=-1\nGametype Mode=1\nAlphaBetaPruning=0\nMaxThoughtTime=0\n"
    "PruningThreshold=40\nMemoryLimit=0\nCheatMode=0\nName1=Attacker\nName2=Nemesis\nAdvancedMode=0\n"
    "AutoSwitch=0\nMaxDepth=5\n")
put("checkers_settings", "odd", "Move Speed=7abc\nMaxDepth=99999999999\nName1=\nName2= x \n")

put("solitaire_settings", "defaults", "Front=0\nDeck=3\nBG=1\nPlaySounds=1\nOrdinaryMove=0\nGoalMove=1\n")
put("solitaire_settings", "odd", "Front=-1\nDeck= 2.5 \nBG=40000\nGoalMove=x\n")


def ni_file(mode, turn, board):
    lines = [mode, str(turn)] + [str(board[x][y]) for x in range(8) for y in range(8)]
    return "".join(l + "\r\n" for l in lines)


empty = [[0] * 8 for _ in range(8)]
start = [[0] * 8 for _ in range(8)]
for x, code in enumerate([2, 3, 4, 5, 6, 4, 3, 2]):  # any codes: the check holds whatever the file says
    start[x][0], start[x][1], start[x][6], start[x][7] = code + 6, 1 + 6, 1, code
put("chess_board", "start", ni_file("OfflinePP", 1, start))
put("chess_board", "nogame", ni_file("", -1, empty))
put("chess_board", "halves", ni_file("EditMode", 0, empty).replace("0\r\n", "0.5\r\n", 3))


def checkers_board(pieces, current, one_player):
    out = b""
    for owner, x, y, square, king in pieces:
        out += struct.pack("<iiiih", owner, x, y, square, king)
    return out + struct.pack("<ii", current, one_player)


men = []
for i in range(40):
    if i < 12:
        men.append((1, (i % 4) * 2 + 1, i // 4, i + 1, 0))
    elif 20 <= i < 32:
        men.append((2, ((i - 20) % 4) * 2, 5 + (i - 20) // 4, i + 1, 0))
    else:
        men.append((0, 0, 0, 0, 0))
put("checkers_board", "start", checkers_board(men, 1, -1))
put("checkers_board", "kings", checkers_board([(p[0], p[1], p[2], p[3], -1 if p[0] else 0) for p in men], 2, 0))

levels = open(os.path.join(ROOT, "resources/data/Box/Level/Level.box"), "rb").read()
put("box_level", "level1", b"\x00" + levels[:400])
put("box_level", "all", b"\x02" + levels)
put("box_solution", "levels", levels[:2000])
put("box_solution", "moves", "level1\r\nmoves1\r\n1111\r\n\"2535\",0\r\nmoves2\r\n" + "3" * 200 + "\r\n")
block = levels[: levels.index(b"\r\n\r\n") + 2]
put("box_position", "saved", block)
put("box_position", "level12", block.replace(b"level1", b"level12", 1))
put("box_position", "short", block[:100])
# A man carrying the crate above him, walled in so that no key ends the carrying before the position is saved again.
walled = ["=" * 20] * 15
walled[12] = "=B" + "=" * 18
walled[13] = "=J" + "=" * 18
put("box_position", "carrying", "level7\r\n" + "".join(row + "\r\n" for row in walled) + "carrying\r\n")
# A crate resting on the man's head: the first key walks him out from under it and leaves it hanging in mid-air,
# and the keys after it change nothing, so the position saved in the end holds the hanging crate.
walled = ["=" * 20] * 15
walled[12] = "= B" + "=" * 17
walled[13] = "= j" + "=" * 17
put("box_position", "left_hanging", "level8\r\n" + "".join(row + "\r\n" for row in walled))


def wav(rate, claimed, present, fmt_size=16):
    body = b"fmt " + struct.pack("<IHHIIHH", fmt_size, 1, 1, rate, rate, 1, 8) + b"\0" * (fmt_size - 16)
    body += b"data" + struct.pack("<I", claimed) + b"\x80" * present
    return b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WAVE" + body


put("wave", "plain", wav(8000, 800, 800))
put("wave", "streaming", wav(8000, 0xFFFFFFFF, 300))
put("wave", "rate1", wav(1, 100, 100))
put("wave", "extra_chunk", wav(8000, 10, 10)[:12] + b"LIST\x04\0\0\0abcd" + wav(8000, 10, 10)[12:])
put("wave", "fmt18", wav(22050, 64, 64, 18))

put("smtp_reply", "session",
    "220 mail.example ESMTP ready\r\n250-mail.example\r\n250-SIZE 1000\r\n250 AUTH PLAIN LOGIN\r\n"
    "334 VXNlcm5hbWU6\r\n235 2.7.0 ok\r\n250 ok\r\n354 go on\r\n250 queued\r\n221 bye\r\n")
put("smtp_reply", "refusals", "421 busy\r\n550-no\r\n550 such user\r\n")
put("smtp_reply", "bare_lf", "220 hi\n250\n")
