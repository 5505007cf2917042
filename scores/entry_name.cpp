// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry_name.h"

#include "score_file.h"

#include "platform/codepage.h"

#include <QStringList>

namespace scores {
namespace {

// Which ends of a name lose their blanks.
enum class Ends { Both, StartOnly, EndOnly };

// Line breaks of every kind, and the tab: each run of them stands for one space between words.
bool breaksTheLine(char32_t c) {
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

void addOnce(QString& characters, char32_t c) {
    const QString one = QString::fromUcs4(&c, 1);
    if (!characters.contains(one))
        characters += one;
}

// Without the blanks (QChar::isSpace: every Unicode white space, the no-break spaces included) at the ends asked. No
// blank lies beyond the 16-bit range, so units are characters here.
QString trimmedBlanks(const QString& text, Ends ends) {
    qsizetype start = 0;
    qsizetype end = text.size();
    if (ends != Ends::EndOnly)
        while (start < end && text.at(start).isSpace())
            ++start;
    if (ends != Ends::StartOnly)
        while (end > start && text.at(end - 1).isSpace())
            --end;
    return text.mid(start, end - start);
}

NameLine nameLine(const QString& typed, Ends ends) {
    NameLine line;
    bool inBreak = false;
    for (const char32_t c : typed.normalized(QString::NormalizationForm_C).toUcs4()) {
        if (breaksTheLine(c)) {
            if (!inBreak)
                line.text += ' ';
            inBreak = true;
        } else if (!QChar::isPrint(c)) {
            addOnce(line.leftOut, c);
        } else {
            line.text += QString::fromUcs4(&c, 1);
            inBreak = false;
        }
    }
    line.text = trimmedBlanks(line.text, ends);
    return line;
}

EntryName fitEntryName(const QString& typed, Ends ends) {
    const NameLine line = nameLine(typed, ends);
    const platform::Cp1252Fit fit = platform::fitCp1252(line.text.toStdString());
    EntryName name;
    // What the code page lacks may have stood between blanks and the name's ends ("Жанна Z" keeps "Z").
    name.kept = trimmedBlanks(QString::fromStdString(fit.kept), ends);
    name.leftOut = line.leftOut;
    for (const char32_t c : QString::fromStdString(fit.leftOut).toUcs4())
        addOnce(name.leftOut, c);
    // Every character of the code page is one unit, and one byte in the file: the cut falls between characters.
    if (name.kept.size() > static_cast<qsizetype>(kNameBytes)) {
        name.kept.truncate(static_cast<qsizetype>(kNameBytes));
        name.kept = trimmedBlanks(name.kept, ends);
        name.cut = true;
    }
    return name;
}

// A character as a note names it: itself where it shows, else its code.
QString shown(char32_t c) {
    if (QChar::isPrint(c) && !QChar::isSpace(c))
        return QString::fromUcs4(&c, 1);
    return QString("U+%1").arg(static_cast<uint>(c), 4, 16, QChar('0')).toUpper();
}

// The characters named one by one, the first five only, so a note keeps to two lines.
QString named(const QString& characters) {
    const QList<uint> all = characters.toUcs4();
    QStringList names;
    for (qsizetype i = 0; i < all.size() && i < 5; ++i)
        names << shown(all[i]);
    return names.join(' ') + (all.size() > 5 ? " ..." : "");
}

} // namespace

NameLine nameLine(const QString& typed) {
    return nameLine(typed, Ends::Both);
}

QString storedName(const QString& stored, const QString& fallback) {
    const QString line = nameLine(stored).text;
    return line.isEmpty() ? fallback : line;
}

QString storedEntryName(const QString& stored) {
    return nameLine(stored, Ends::EndOnly).text;
}

EntryName fitEntryName(const QString& typed) {
    return fitEntryName(typed, Ends::Both);
}

EntryName fitTypedEntryName(const QString& typed) {
    return fitEntryName(typed, Ends::StartOnly);
}

QString changesNote(const QString& leftOut, bool cut) {
    if (!leftOut.isEmpty() && cut)
        return QString("The score table cannot keep %1, and keeps %2 characters.").arg(named(leftOut)).arg(kNameBytes);
    if (cut)
        return QString("The score table keeps %1 characters of a name.").arg(kNameBytes);
    if (!leftOut.isEmpty())
        return QString("The score table cannot keep %1, so %2 left out.")
            .arg(named(leftOut), leftOut.toUcs4().size() > 1 ? "they are" : "it is");
    return {};
}

QString nothingKeptNote(const QString& leftOut) {
    return QString("The score table cannot keep %1. Type a name it can keep.").arg(named(leftOut));
}

QString blankNameNote() {
    return "The name is blank. Type a name.";
}

QString entryNameNote(const EntryName& name) {
    if (name.kept.isEmpty())
        return name.leftOut.isEmpty() ? blankNameNote() : nothingKeptNote(name.leftOut);
    const QString changes = changesNote(name.leftOut, name.cut);
    if (changes.isEmpty())
        return {};
    return changes + QString(" The name is \"%1\".").arg(name.kept);
}

} // namespace scores
