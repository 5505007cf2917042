#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks Quorrel's help pages.

Usage:
    check_help.py HELP_DIR [TOPIC...]
                                check the pages in HELP_DIR, each TOPIC needing its page and a link from the
                                contents page; exit status 1 and one line per fault on any fault
    check_help.py --self-test   run the checker against small broken page sets and make sure it finds each fault

The help window shows one page per help topic, named by the topic number ("1001.html" is the contents page).
A page must be UTF-8, well-formed (every element that is opened is closed, in order), use only elements the
help window renders, and link only to pages and anchors that exist in the same folder. Every topic the program
opens must have its page, every page must be reachable from the contents page, and every page but the contents
page starts with a link back to it.

The games' topics are not listed here: each game's row names its topic, and the test of the table of games
(tests/app/game_table_test.cpp) checks that every row's page exists and that the contents page links it, and that
the line at the top of each game's page (class "nav") names the games of its strip page in strip order, each linked
to its own page.

Standard library only.
"""

import html.entities
import os
import re
import sys
import tempfile
from html.parser import HTMLParser

CONTENTS = "1001.html"

# The launcher's own topic; the games' topics come from the command line.
CONTENTS_TOPIC = 1001

# Anchors inside pages that other parts of the program open directly.
REQUIRED_ANCHORS = {"1009.html": ("gobble", "tumble")}

# A page is a few kB of text: the bound catches a page pasted twice or a file that is no page. The contents page, the
# largest, lists every game twice (in its table of the strip's pages and its list of the games); the bound leaves it
# room for more games.
MAX_PAGE_BYTES = 16 * 1024

# Elements without an end tag.
VOID_ELEMENTS = {"br", "hr", "img", "meta", "col"}

# Elements the help window's rich-text engine knows; anything else is a typo or will not render.
KNOWN_ELEMENTS = VOID_ELEMENTS | {
    "html", "head", "title", "style", "body",
    "h1", "h2", "h3", "h4", "h5", "h6", "p", "div", "span", "pre", "blockquote", "address", "center",
    "ul", "ol", "li", "dl", "dt", "dd",
    "table", "caption", "thead", "tbody", "tfoot", "tr", "th", "td",
    "a", "b", "i", "u", "s", "em", "strong", "small", "big", "sub", "sup", "code", "kbd", "tt", "samp", "var",
    "cite", "dfn", "q", "nobr", "font",
}

# Words that belong to no page: the pages describe Quorrel as it runs on Linux, in the player's words.
FORBIDDEN_WORDS = [
    (re.compile(r"\bregistry\b", re.IGNORECASE), "registry"),
    (re.compile(r"\.chm\b", re.IGNORECASE), ".chm"),
    (re.compile(r"\bDLL\b"), "DLL"),
    (re.compile(r"\btwips?\b", re.IGNORECASE), "twips"),
]

SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


class PageParser(HTMLParser):
    """Collects structure faults, anchors, links and text of one page."""

    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.faults = []
        self.stack = []
        self.anchors = set()
        self.links = []  # (href, line)
        self.images = []  # (src, line)
        self.text = []
        self.titles = []
        self.h1_count = 0
        self.first_link_before_h1 = []
        self.seen_h1 = False
        self.has_charset = False
        self._in_title = False
        self._title_text = []

    def _where(self):
        return "line %d" % self.getpos()[0]

    def handle_decl(self, decl):
        if not decl.lower().startswith("doctype"):
            self.faults.append("%s: unexpected declaration <!%s>" % (self._where(), decl))

    def handle_starttag(self, tag, attrs):
        self._start(tag, attrs, self_closing=False)

    def handle_startendtag(self, tag, attrs):
        self._start(tag, attrs, self_closing=True)

    def _start(self, tag, attrs, self_closing):
        where = self._where()
        if tag not in KNOWN_ELEMENTS:
            self.faults.append("%s: element <%s> is not shown by the help window" % (where, tag))
        attributes = dict(attrs)
        for name in ("name", "id"):
            value = attributes.get(name)
            if value is not None and (tag == "a" or name == "id"):
                if value in self.anchors:
                    self.faults.append("%s: anchor '%s' is defined twice" % (where, value))
                self.anchors.add(value)
        if tag == "a" and attributes.get("href") is not None:
            self.links.append((attributes["href"], where))
            if not self.seen_h1:
                self.first_link_before_h1.append(attributes["href"])
        if tag == "img":
            self.images.append((attributes.get("src") or "", where))
        if tag == "meta":
            content = (attributes.get("content") or "") + " " + (attributes.get("charset") or "")
            if "utf-8" in content.lower():
                self.has_charset = True
        if tag == "h1":
            self.h1_count += 1
            self.seen_h1 = True
        if tag == "title":
            self._in_title = True
            self._title_text = []
        if tag in VOID_ELEMENTS:
            return
        if self_closing:
            self.faults.append("%s: <%s/> must be opened and closed" % (where, tag))
            return
        self.stack.append((tag, where))

    def handle_endtag(self, tag):
        where = self._where()
        if tag in VOID_ELEMENTS:
            self.faults.append("%s: </%s> closes an element that has no end tag" % (where, tag))
            return
        open_tags = [open_tag for open_tag, _ in self.stack]
        if tag not in open_tags:
            self.faults.append("%s: </%s> closes nothing that is open" % (where, tag))
            return
        # Elements opened inside the one being closed and not closed themselves: one fault each.
        while self.stack[-1][0] != tag:
            open_tag, opened_at = self.stack.pop()
            self.faults.append("%s: <%s> is never closed (</%s> comes first)" % (opened_at, open_tag, tag))
        self.stack.pop()
        if tag == "title":
            self._in_title = False
            self.titles.append("".join(self._title_text).strip())

    def handle_data(self, data):
        self.text.append(data)
        if self._in_title:
            self._title_text.append(data)

    def handle_entityref(self, name):
        if name not in html.entities.name2codepoint:
            self.faults.append("%s: unknown entity &%s;" % (self._where(), name))
        self.handle_data(" ")

    def handle_charref(self, name):
        try:
            value = int(name[1:], 16) if name[:1] in ("x", "X") else int(name)
            chr(value)
        except (ValueError, OverflowError):
            self.faults.append("%s: bad character reference &#%s;" % (self._where(), name))
        self.handle_data(" ")

    def finish(self):
        self.close()
        for tag, opened_at in reversed(self.stack):
            self.faults.append("%s: <%s> is never closed" % (opened_at, tag))
        self.stack = []


def check_folder(folder, topics=()):
    """Returns the list of faults found in the help folder; an empty list means the folder is sound. Each of
    `topics`, and the contents page's, needs its page, and the contents page links each."""
    required = (CONTENTS_TOPIC,) + tuple(t for t in topics if t != CONTENTS_TOPIC)
    faults = []
    if not os.path.isdir(folder):
        return ["%s: not a folder" % folder]

    names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".html"))
    for topic in required:
        if "%d.html" % topic not in names:
            faults.append("%d.html: topic %d has no page" % (topic, topic))

    pages = {}
    for name in names:
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            raw = f.read()
        if len(raw) > MAX_PAGE_BYTES:
            faults.append("%s: %d bytes, more than %d" % (name, len(raw), MAX_PAGE_BYTES))
        try:
            source = raw.decode("utf-8")
        except UnicodeDecodeError as error:
            faults.append("%s: not UTF-8 (byte %d)" % (name, error.start))
            continue
        if not source.lstrip().lower().startswith("<!doctype html"):
            faults.append("%s: does not start with an HTML doctype" % name)
        parser = PageParser()
        parser.feed(source)
        parser.finish()
        faults.extend("%s: %s" % (name, fault) for fault in parser.faults)
        if not parser.has_charset:
            faults.append("%s: declares no UTF-8 character set" % name)
        if len(parser.titles) != 1 or not parser.titles[0]:
            faults.append("%s: needs exactly one non-empty <title>" % name)
        if parser.h1_count != 1:
            faults.append("%s: needs exactly one <h1>, has %d" % (name, parser.h1_count))
        if name != CONTENTS and CONTENTS not in parser.first_link_before_h1:
            faults.append("%s: no link back to %s above the heading" % (name, CONTENTS))
        text = " ".join(parser.text)
        for pattern, label in FORBIDDEN_WORDS:
            if pattern.search(text):
                faults.append("%s: mentions %s" % (name, label))
        pages[name] = parser

    for name, parser in sorted(pages.items()):
        for href, where in parser.links:
            faults.extend("%s: %s: %s" % (name, where, f) for f in _check_link(href, name, pages))
        for src, where in parser.images:
            if not src or SCHEME.match(src) or "/" in src or "\\" in src or not os.path.isfile(
                    os.path.join(folder, src)):
                faults.append("%s: %s: picture '%s' is not a file of the help folder" % (name, where, src))

    for page, anchors in REQUIRED_ANCHORS.items():
        if page in pages:
            for anchor in anchors:
                if anchor not in pages[page].anchors:
                    faults.append("%s: anchor '%s' is missing" % (page, anchor))

    if CONTENTS in pages:
        reachable = _reachable(pages)
        for name in sorted(pages):
            if name not in reachable:
                faults.append("%s: no link leads to it from %s" % (name, CONTENTS))
        linked_from_contents = {_split(href)[0] for href, _ in pages[CONTENTS].links}
        for topic in required:
            name = "%d.html" % topic
            if name != CONTENTS and name in pages and name not in linked_from_contents:
                faults.append("%s: does not link to %s" % (CONTENTS, name))
    return faults


def _split(href):
    target, _, fragment = href.partition("#")
    return target, fragment


def _check_link(href, page, pages):
    if not href:
        return ["empty link"]
    if SCHEME.match(href):
        return ["link '%s' leaves the help folder" % href]
    target, fragment = _split(href)
    if "/" in target or "\\" in target:
        return ["link '%s' leaves the help folder" % href]
    target = target or page
    if target not in pages:
        return ["link '%s' names a page that does not exist" % href]
    if fragment and fragment not in pages[target].anchors:
        return ["link '%s' names an anchor that %s does not have" % (href, target)]
    return []


def _reachable(pages):
    seen = {CONTENTS}
    todo = [CONTENTS]
    while todo:
        for href, _ in pages[todo.pop()].links:
            target = _split(href)[0]
            if target in pages and target not in seen:
                seen.add(target)
                todo.append(target)
    return seen


# ---- self-test -------------------------------------------------------------------------------------------------

_HEAD = ('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN">\n<html><head>'
         '<meta http-equiv="Content-Type" content="text/html; charset=utf-8">'
         '<title>%s</title></head><body>\n')


def _page(topic, body):
    nav = '' if topic == 1001 else '<p><a href="1001.html">Contents</a></p>\n'
    return _HEAD % ("Topic %d" % topic) + nav + "<h1>Topic %d</h1>\n" % topic + body + "\n</body></html>\n"


# The topics of the self-test's page sets.
_TOPICS = (1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1015, 1016)


def _good_set():
    pages = {}
    links = " ".join('<a href="%d.html">%d</a>' % (t, t) for t in _TOPICS)
    pages["1001.html"] = _page(1001, '<p>%s <a href="1009.html#tumble">Tumble</a></p>' % links)
    for topic in _TOPICS:
        pages["%d.html" % topic] = _page(topic, "<p>Text &amp; more &#8211; <kbd>F1</kbd>.</p>")
    pages["1009.html"] = _page(1009, '<h2><a name="gobble">Gobble</a></h2><p>x</p>'
                                     '<h2><a name="tumble">Tumble</a></h2><p><a href="#gobble">up</a></p>')
    return pages


def _replace(name, old, new):
    def mutate(pages):
        assert old in pages[name], (name, old)
        pages[name] = pages[name].replace(old, new, 1)
    return mutate


def _self_test():
    # Each case: what it breaks, how, and a piece of the fault message it must produce.
    cases = [
        ("missing topic", lambda p: p.pop("1016.html"), "topic 1016 has no page"),
        ("broken page link", _replace("1004.html", "</p>\n</body>", ' <a href="1099.html">x</a></p>\n</body>'),
         "does not exist"),
        ("broken anchor", _replace("1001.html", "1009.html#tumble", "1009.html#tumbel"), "anchor"),
        ("same-page anchor missing", _replace("1009.html", 'href="#gobble"', 'href="#gob"'), "anchor"),
        ("required anchor missing", _replace("1009.html", 'name="gobble"', 'name="maze"'), "anchor"),
        ("unclosed element", _replace("1005.html", "</p>", ""), "never closed"),
        ("misnested elements", _replace("1006.html", "<kbd>F1</kbd>.</p>", "<kbd>F1</p></kbd>"), "never closed"),
        ("stray end tag", _replace("1007.html", "</p>", "</p></li>"), "closes nothing"),
        ("unknown element", _replace("1008.html", "<kbd>", "<kdb>"), "not shown"),
        ("unknown entity", _replace("1010.html", "&amp;", "&ampx;"), "unknown entity"),
        ("external link", _replace("1011.html", "</p>\n</body>", ' <a href="https://example.org/">x</a></p>'
                                                                 "\n</body>"), "leaves the help folder"),
        ("no way back to contents", _replace("1012.html", '<a href="1001.html">Contents</a>', "Contents"),
         "no link back"),
        ("no charset", _replace("1013.html", "charset=utf-8", "charset=latin1"), "UTF-8 character set"),
        ("not UTF-8", lambda p: p.__setitem__("1015.html", p["1015.html"].replace("more", "m\udcf6re")),
         "not UTF-8"),
        ("two headings", _replace("1016.html", "<p>", "<h1>Again</h1><p>"), "exactly one <h1>"),
        ("orphan page", lambda p: p.__setitem__("2000.html", _page(2000, "<p>x</p>")), "no link leads to it"),
        ("topic not listed", _replace("1001.html", '<a href="1013.html">1013</a>', ""),
         "does not link to 1013.html"),
        ("oversized page", _replace("1004.html", "more", "more " * 4000), "more than"),
        ("forbidden word", _replace("1004.html", "more", "settings in the registry"), "mentions registry"),
        ("duplicate anchor", _replace("1009.html", 'name="tumble"', 'name="gobble"'), "defined twice"),
    ]
    failures = []
    with tempfile.TemporaryDirectory() as root:
        def run(pages):
            folder = tempfile.mkdtemp(dir=root)
            for name, text in pages.items():
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(text.encode("utf-8", "surrogateescape"))
            return check_folder(folder, _TOPICS)

        clean = run(_good_set())
        if clean:
            failures.append("sound page set reported faults: %s" % clean)
        for label, mutate, expected in cases:
            pages = _good_set()
            mutate(pages)
            found = run(pages)
            if not any(expected in fault for fault in found):
                failures.append("%s: expected a fault with '%s', got %s" % (label, expected, found))
    for failure in failures:
        print("self-test: " + failure, file=sys.stderr)
    if failures:
        return 1
    print("self-test: %d broken page sets caught" % len(cases))
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return _self_test()
    if len(argv) < 2 or not all(a.isdigit() for a in argv[2:]):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    faults = check_folder(argv[1], tuple(int(a) for a in argv[2:]))
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("%d fault(s) in %s" % (len(faults), argv[1]), file=sys.stderr)
        return 1
    print("help pages in %s are sound" % argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
