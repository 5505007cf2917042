// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_store.h"

#include "atomic_file.h"
#include "file_lock.h"
#include "ini_file.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace platform {
namespace {

constexpr const char* kSettingsFile = "settings.ini";
constexpr const char* kMachineFile = "machine.ini";

QString groupOf(QString path) {
    path.replace('\\', '/');
    while (path.startsWith('/'))
        path.remove(0, 1);
    return path;
}

QString fileIn(const char* name) {
    return settingsFolder() + "/" + name;
}

// Where `wanted` first stands in the line outside double quotes, not escaped by a backslash and before any ';', which
// starts a comment (for section lines too); -1 when it does not. This is how QSettings finds the '=' of a key line.
qsizetype positionBeforeComment(const QByteArray& line, char wanted) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\')
            ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ';')
            return -1;
        else if (!quoted && c == wanted)
            return i;
    }
    return -1;
}

// Whether QSettings reads on past the end of this line: a double quote left open, or a backslash at its end,
// carries the line over the line end (a ';' outside quotes starts a comment that ends with the line). QSettings never
// writes either, and a value read over several lines holds what look like section and key lines of their own.
bool readsOn(const QByteArray& line) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            if (++i == line.size())
                return true;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ';') {
            return false;
        }
    }
    return quoted;
}

// Whether a section line is one QSettings reads: its ']' comes before any comment ("[a;b]" is the section line
// "[a" to it, a format error), and nothing but blanks or a comment follows it ("[a] ; mine" opens "a" to it, as
// "[a]" does).
bool isSectionLine(const QByteArray& line) {
    const qsizetype close = positionBeforeComment(line, ']');
    if (close < 0)
        return false;
    const QByteArray rest = line.mid(close + 1).trimmed();
    return rest.isEmpty() || rest.startsWith(';');
}

// The number the `count` hexadecimal digits at `from` spell, or -1 when they are not all such digits.
int hexAt(const QString& text, qsizetype from, int count) {
    if (from + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// A section's or key's name as QSettings reads it: trimmed, decoded from UTF-8 (a byte that is no UTF-8 reads as
// U+FFFD), "%XX" and "%UXXXX" decoded, a backslash taken as '/'.
QString unescapedName(const QByteArray& raw) {
    const QString name = QString::fromUtf8(raw.trimmed());
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == '%') {
            if (const int code = i + 1 < name.size() && name[i + 1] == 'U' ? hexAt(name, i + 2, 4) : -1; code >= 0) {
                out += QChar(static_cast<char16_t>(code));
                i += 5;
                continue;
            }
            if (const int code = hexAt(name, i + 1, 2); code >= 0) {
                out += QChar(static_cast<char16_t>(code));
                i += 2;
                continue;
            }
        }
        out += c == '\\' ? QChar('/') : c;
    }
    return out;
}

// The key path QSettings looks a key line up by: its section's name (none for "General") and its key's, without
// empty steps. A first step "General" in any case is spelled so: QSettings writes such a section as "[%General]",
// which it reads back as "General", so after a save "GeNeral/a" and "General/a" are one key.
QString keyPath(const QString& section, const QString& key) {
    QStringList steps = (section.isEmpty() ? key : section + "/" + key).split('/', Qt::SkipEmptyParts);
    if (!steps.isEmpty() && steps.front().compare("General", Qt::CaseInsensitive) == 0)
        steps.front() = QStringLiteral("General");
    return steps.join('/');
}

// The name of the section a section line opens, as QSettings reads it: the name ends at the first ']'; "General"
// in any case is the top level (""), "%General" a section of that name.
QString sectionNameOf(const QByteArray& line) {
    const QByteArray written = line.mid(1, line.indexOf(']') - 1).trimmed();
    if (written.compare("General", Qt::CaseInsensitive) == 0)
        return {};
    return written.compare("%General", Qt::CaseInsensitive) == 0 ? QString::fromUtf8(written.mid(1))
                                                                 : unescapedName(written);
}

// Whether a section's or key's name, as QSettings reads it, has a step left empty: a '/' (or backslash) at its start
// or end, or two together. QSettings lists such a key but never finds it by its name, and a save of it could only
// add a second spelling beside it: the store cannot use such a line, and keeps it as it is.
bool hasEmptyStep(const QString& name) {
    return name.startsWith('/') || name.endsWith('/') || name.contains(QStringLiteral("//"));
}

// A line of a settings file and the line end after it: "\n", "\r\n", "\r", or nothing at the end of the file.
struct Line {
    QByteArray text;
    QByteArray end;
};

std::vector<Line> linesOf(const QByteArray& bytes) {
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < bytes.size())
            next += bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
        lines.push_back({bytes.mid(start, end - start), bytes.mid(end, next - end)});
        start = next;
    }
    return lines;
}

QByteArray joined(const std::vector<Line>& lines) {
    QByteArray bytes;
    for (const Line& line : lines)
        bytes += line.text + line.end;
    return bytes;
}

// Whether a section line opens a section the store cannot use: one QSettings cannot read (no ']' before a comment),
// or a name with a step left empty.
bool oddSectionLine(const QByteArray& trimmed) {
    return !isSectionLine(trimmed) || hasEmptyStep(sectionNameOf(trimmed));
}

// Whether a line that is no section line, no blank and no comment is one the store cannot use and keeps as it is: a
// line in such a section, a line with no '=' of its own (a note starting with '#', words, an '=' escaped or quoted),
// or a key name with a step left empty. `at` is where the line's '=' stands (positionBeforeComment), -1 when it has
// none. (A line that carries on over its line end is none of them: QSettings would read the lines after it into its
// value, and the file stays damaged.)
bool oddKeyLine(qsizetype at, const QString& key, bool oddSection) {
    return oddSection || at < 0 || hasEmptyStep(key);
}

// What a line of a sound file is to QSettings: a section line, a key line, a line the store cannot use (see
// oddSectionLine and oddKeyLine), or another (blank, a comment).
struct Place {
    enum Kind { Other, Section, Key, Odd } kind = Other;
    QString section;          // the section the line opens or stands in ("" for the top level)
    bool oddSection = false;  // whether that section is one the store cannot use
    QString key;              // of a key line: the key's name as its line spells it
    QString path;             // of a key line: the key's whole path
    qsizetype separator = -1; // of a key line: where its '=' stands
};

std::vector<Place> placesOf(const std::vector<Line>& lines) {
    std::vector<Place> places;
    QString section;
    bool oddSection = false;
    for (const Line& line : lines) {
        Place place;
        const QByteArray trimmedText = line.text.trimmed();
        if (trimmedText.startsWith('[')) {
            section = sectionNameOf(trimmedText);
            oddSection = oddSectionLine(trimmedText);
            place.kind = oddSection ? Place::Odd : Place::Section;
        } else if (!trimmedText.isEmpty() && !trimmedText.startsWith(';')) {
            const qsizetype at = positionBeforeComment(line.text, '=');
            const QString key = at >= 0 ? unescapedName(line.text.left(at)) : QString();
            place.kind = oddKeyLine(at, key, oddSection) ? Place::Odd : Place::Key;
            if (place.kind == Place::Key) {
                place.path = keyPath(section, key);
                place.key = key;
                place.separator = at;
            }
        }
        place.section = section;
        place.oddSection = oddSection;
        places.push_back(place);
    }
    return places;
}

// The bytes QSettings is given of a sound file (the lines of its text after the mark, and what each is): every line
// the store cannot use left blank (its line end kept), so that no value, key list or save meets one.
QByteArray usableText(std::vector<Line> lines, const std::vector<Place>& places) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (places[i].kind == Place::Odd)
            lines[i].text.clear();
    return joined(lines);
}

// Whether a settings file (its text after the mark, its lines and what each is) reads as one QSettings wrote: blank
// lines, ';' comments, [sections] and key=value lines of printable text, and no key named twice in different
// spellings ("a\b=1" on the top level and "b=2" under "[a]", or a "[]" or "[General]" section repeating a key above
// the first section). QSettings itself accepts nearly anything when it opens a file and finds a damaged key line only
// when it writes one; which of two spellings of one key it reads changes with what was asked of it before. A line
// starting with '#' is no comment to it. A line the store cannot use (a name with a step left empty, a line with no
// '=', a section line without its ']': oddSectionLine, oddKeyLine) is no damage: it is left out of what QSettings
// reads and kept as it is. `codeEscapes` tells whether the file holds a backslash before an octal digit or an 'x',
// the escapes that give a character by its code.
bool looksSound(const QByteArray& bytes, const std::vector<Line>& lines, const std::vector<Place>& places,
                bool& codeEscapes) {
    codeEscapes = false;
    if (!isTextOnly(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return false;
    for (qsizetype at = bytes.indexOf('\\'); at >= 0 && at + 1 < bytes.size() && !codeEscapes;
         at = bytes.indexOf('\\', at + 1))
        codeEscapes = (bytes[at + 1] >= '0' && bytes[at + 1] <= '7') || bytes[at + 1] == 'x' || bytes[at + 1] == 'X';
    // Each key path with the spelling (section, key) it was first seen in. Keys above the first section and keys
    // under "[General]" or "[]" are all on the top level, but each in a spelling of its own.
    std::map<QString, std::pair<QString, QString>> spellings;
    QString sectionSpelling;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Place& place = places[i];
        if (place.kind == Place::Other)
            continue;
        if (readsOn(lines[i].text))
            return false;
        const QByteArray line = lines[i].text.trimmed();
        if (line.startsWith('[')) {
            sectionSpelling = line.mid(1, line.indexOf(']') - 1).trimmed().compare("General", Qt::CaseInsensitive) == 0
                                  ? QStringLiteral("[General]")
                                  : "[" + place.section + "]";
            continue;
        }
        if (place.kind != Place::Key)
            continue;
        const auto [seen, first] = spellings.try_emplace(place.path, sectionSpelling, place.key);
        if (!first && seen->second != std::pair(sectionSpelling, place.key))
            return false;
    }
    return true;
}

// Whether QSettings can write every value it read back as it read it. A code escape in a value ("\\555",
// "\\xd800") can give half of a UTF-16 surrogate pair, which a UTF-8 file cannot hold.
bool valuesWritable(const QSettings& settings) {
    for (const QString& key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        if (!value.toString().isValidUtf16())
            return false;
        for (const QString& item : value.toStringList())
            if (!item.isValidUtf16())
                return false;
    }
    return true;
}

QByteArray bytesOf(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

std::string_view viewOf(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// One of our files as the store reads it. Its bytes are read as every file of the program is (only a plain file,
// and nothing waits on a FIFO or a device in its place), and QSettings reads a private copy of them: it never opens
// the file itself, and a copy it has not met cannot answer from what it kept of an earlier reading of the file.
class Store {
public:
    struct FromBytes {};

    // Reads the file at `path`.
    explicit Store(const QString& path) {
        const std::filesystem::path file = path.toStdString();
        // A link that leads nowhere is something in the file's place, as a folder is: refused, never replaced.
        there_ = !nothingInPlace(file);
        std::string bytes;
        if (there_ && !readWholeFile(file, bytes, FileKind::Settings)) {
            // A folder, a FIFO, a device, a link that leads nowhere, or a file that cannot be read.
            damaged_ = true;
            return;
        }
        parse(bytesOf(bytes));
    }
    // Reads `bytes` as the content of a file.
    Store(const QByteArray& bytes, FromBytes) : there_(true) { parse(bytes); }

    // Whether something is in the file's place.
    bool there() const { return there_; }
    // Whether the file is there but cannot be read, or holds what the store refuses.
    bool damaged() const { return damaged_; }
    // The values, when the file is sound or missing; none when it is damaged (or no private copy could be made).
    QSettings* settings() const { return settings_.get(); }
    const QByteArray& bytes() const { return bytes_; }

private:
    void parse(const QByteArray& bytes) {
        bytes_ = bytes;
        // A UTF-8 byte-order mark (some editors save one) is read past, as every INI file is.
        const QByteArray text = bytes.mid(static_cast<qsizetype>(utf8MarkLength(viewOf(bytes))));
        // QSettings ends a line at a carriage return as well as at a line feed, as linesOf does.
        std::vector<Line> lines = linesOf(text);
        const std::vector<Place> places = placesOf(lines);
        bool codeEscapes = false;
        if (!looksSound(text, lines, places, codeEscapes)) {
            damaged_ = true;
            return;
        }
        if (!scratch_.isValid())
            return;
        const QString copy = scratch_.path() + "/settings.ini";
        if (there_) {
            const QByteArray usable = usableText(std::move(lines), places);
            QFile out(copy);
            if (!out.open(QIODevice::WriteOnly) || out.write(usable) != usable.size())
                return;
        }
        settings_ = std::make_unique<QSettings>(copy, QSettings::IniFormat);
        // QSettings reads a section only when a key is looked up in it, and looks a key up in the section of its
        // first steps: a key spelled in another section ("a%2Fb=1" on the top level for "a/b") is found only once
        // every section was read. Reading them all at once makes every lookup find what the file holds, whatever
        // was asked before.
        static_cast<void>(settings_->allKeys());
        if (settings_->status() == QSettings::FormatError || (codeEscapes && !valuesWritable(*settings_))) {
            damaged_ = true;
            settings_.reset();
        }
    }

    bool there_ = false;
    bool damaged_ = false;
    QByteArray bytes_;
    QTemporaryDir scratch_;
    std::unique_ptr<QSettings> settings_; // on the copy in scratch_
};

// What a change makes of a file: each key (its whole path) with the value it is given, or none when it is removed,
// in order. Nothing when the change changes nothing.
using Edits = std::vector<std::pair<QString, std::optional<QString>>>;

// The edits by the key's path as the file's lines name it, each key once with what it is given last, in the order
// the keys first came.
Edits byPath(const Edits& edits) {
    Edits out;
    for (const auto& [key, value] : edits) {
        const QString path = keyPath({}, key);
        const auto same = std::find_if(out.begin(), out.end(), [&](const auto& edit) { return edit.first == path; });
        if (same == out.end())
            out.emplace_back(path, value);
        else
            same->second = value;
    }
    return out;
}

// A key line as QSettings writes it, and the section line it writes it under.
struct WrittenLine {
    QString section;
    QByteArray header;
    QByteArray line;
    qsizetype separator = -1;
};

// The lines QSettings writes for the values the edits set, by key path, from a file of their own in `folder`: the
// spelling of a key and the quotes and escapes of a value are its own, so that it reads them back. Nothing when it
// could not write them.
std::optional<std::map<QString, WrittenLine>> writtenLines(const Edits& edits, const QString& folder) {
    const QString file = folder + "/lines.ini";
    bool any = false;
    {
        QSettings s(file, QSettings::IniFormat);
        for (const auto& [path, value] : edits)
            if (value) {
                s.setValue(path, *value);
                any = true;
            }
        s.sync();
        if (s.status() != QSettings::NoError)
            return std::nullopt;
    }
    std::map<QString, WrittenLine> written;
    std::string bytes;
    if (!any)
        return written;
    if (!readWholeFile(file.toStdString(), bytes, FileKind::Settings))
        return std::nullopt;
    const std::vector<Line> lines = linesOf(bytesOf(bytes));
    const std::vector<Place> places = placesOf(lines);
    QByteArray header;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (places[i].kind == Place::Section)
            header = lines[i].text;
        else if (places[i].kind == Place::Key)
            written[places[i].path] = {places[i].section, header, lines[i].text, places[i].separator};
    }
    return written;
}

// The file's bytes with the edits made on its lines, and every other line (a line the store cannot use too) and the
// mark kept byte for byte: a key set gets QSettings' spelling of its new value on each line that holds it, after the
// line's own spelling of the key; a new key goes after the last line of its section, or into a new section at the
// end; a key removed loses its lines. (QSettings would write the whole file anew in its own spelling and lose what
// it does not read as written: a byte that is no UTF-8, the text after a ';', a value it cannot load.) Nothing when
// QSettings wrote no line for a key set.
std::optional<QByteArray> withEdits(const QByteArray& bytes, const Edits& edits,
                                    const std::map<QString, WrittenLine>& written) {
    const QByteArray mark = bytes.left(static_cast<qsizetype>(utf8MarkLength(viewOf(bytes))));
    std::vector<Line> lines = linesOf(bytes.mid(mark.size()));
    QByteArray lineEnd = "\n";
    for (const Line& line : lines)
        if (!line.end.isEmpty()) {
            lineEnd = line.end;
            break;
        }
    for (const auto& [key, value] : edits) {
        const QString& path = key; // a name of its own: a lambda cannot capture a structured binding in C++20
        const std::vector<Place> places = placesOf(lines);
        auto holds = [&](std::size_t i) { return places[i].kind == Place::Key && places[i].path == path; };
        if (!value) {
            for (std::size_t i = lines.size(); i-- > 0;)
                if (holds(i))
                    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const auto found = written.find(path);
        if (found == written.end())
            return std::nullopt;
        const WrittenLine& w = found->second;
        const QByteArray newValue = w.line.mid(w.separator + 1);
        bool held = false;
        std::optional<std::size_t> lastOfSection;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (holds(i)) {
                qsizetype from = places[i].separator + 1;
                while (from < lines[i].text.size() && (lines[i].text[from] == ' ' || lines[i].text[from] == '\t'))
                    ++from;
                lines[i].text = lines[i].text.left(from) + newValue;
                held = true;
            }
            if (places[i].kind != Place::Other && !places[i].oddSection && places[i].section == w.section)
                lastOfSection = i;
        }
        if (held)
            continue;
        if (lastOfSection) {
            if (lines[*lastOfSection].end.isEmpty())
                lines[*lastOfSection].end = lineEnd;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*lastOfSection + 1), Line{w.line, lineEnd});
            continue;
        }
        if (!lines.empty()) {
            if (lines.back().end.isEmpty())
                lines.back().end = lineEnd;
            if (!lines.back().text.trimmed().isEmpty())
                lines.push_back({{}, lineEnd});
        }
        lines.push_back({w.header, lineEnd});
        lines.push_back({w.line, lineEnd});
    }
    return mark + joined(lines);
}

// Whether two values read the same: of one type, and the same as text and as a list of texts.
bool sameValue(const QVariant& a, const QVariant& b) {
    return a.typeId() == b.typeId() && a.toString() == b.toString() && a.toStringList() == b.toStringList();
}

// Whether `bytes` read as the file `before` did with the edits made: the store accepts them, a key set reads its
// new value, a key removed is gone, and every other key is there with the value it had, and no more.
bool readsAsEdited(const QByteArray& bytes, const QSettings& before, const Edits& edits) {
    const Store after(bytes, Store::FromBytes{});
    const QSettings* s = after.settings();
    if (!s)
        return false;
    std::set<QString> expected;
    for (const QString& key : before.allKeys()) {
        const QString path = keyPath({}, key);
        if (std::any_of(edits.begin(), edits.end(), [&](const auto& edit) { return edit.first == path; }))
            continue;
        if (!sameValue(before.value(key), s->value(key)))
            return false;
        expected.insert(path);
    }
    for (const auto& [path, value] : edits) {
        if (!value ? s->contains(path) : s->value(path).toString() != *value)
            return false;
        if (value)
            expected.insert(path);
    }
    std::set<QString> present;
    for (const QString& key : s->allKeys())
        present.insert(keyPath({}, key));
    return present == expected;
}

// Changes one of our files: QSettings reads it (from a private copy) and `change` answers the keys to set or
// remove; when none, the file is left as it is. The lines of those keys are edited in the file's bytes and every
// other line is kept as it was; the result goes in place whole, and only when it reads back as the change wrote it
// with every other key as it was, so that a file the store accepts is still accepted after any save and a save
// reported as done has taken. Fails when the file is damaged (or would not read back as edited), stayed locked by
// another copy or could not be written.
SaveResult changeStore(const char* name, const std::function<Edits(QSettings&)>& change) {
    const QString path = fileIn(name);
    // Held from the reading to the writing, so that two copies of the program saving at once do not lose each
    // other's values. Another copy saves in a moment, so a lock still held after the usual wait belongs to one
    // that hangs: the save fails rather than freeze the window. A lock file that cannot be made leaves the save
    // unlocked, as for every other file.
    const FileLock lock(path.toStdString());
    if (lock.busy())
        return SaveStatus::Busy;
    const Store store(path);
    if (store.damaged())
        return SaveStatus::Damaged;
    if (!store.settings())
        return SaveStatus::Failed;
    const Edits edits = byPath(change(*store.settings()));
    if (edits.empty())
        return SaveStatus::Saved;
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return SaveStatus::Failed;
    const std::optional<std::map<QString, WrittenLine>> written = writtenLines(edits, scratch.path());
    if (!written)
        return SaveStatus::Failed;
    const std::optional<QByteArray> bytes = withEdits(store.bytes(), edits, *written);
    if (!bytes || !readsAsEdited(*bytes, *store.settings(), edits))
        return SaveStatus::Damaged;
    // A removal of a key the file does not hold changes nothing, and makes no file where there was none.
    if (*bytes == store.bytes())
        return SaveStatus::Saved;
    // The settings file holds the mail login, the addresses and the trusted certificates: a new one is the user's
    // alone. A file that is there keeps the permissions it has.
    const NewFile newFile = std::string_view(name) == kSettingsFile ? NewFile::OwnerOnly : NewFile::Usual;
    return SaveResult::from(writeFileAtomically(path.toStdString(), viewOf(*bytes), nullptr, newFile));
}

// Reads the values directly under a group and answers what `change` makes of them: only those it changed, added
// or removed.
Edits updateGroup(QSettings& s, const QString& group,
                  const std::function<void(std::map<QString, QString>& values)>& change) {
    std::map<QString, QString> before;
    s.beginGroup(group);
    for (const QString& key : s.childKeys())
        before[key] = s.value(key).toString();
    s.endGroup();
    std::map<QString, QString> after = before;
    change(after);
    Edits edits;
    for (const auto& [key, value] : before)
        if (!after.contains(key))
            edits.emplace_back(group + "/" + key, std::nullopt);
    for (const auto& [key, value] : after)
        if (const auto old = before.find(key); old == before.end() || old->second != value)
            edits.emplace_back(group + "/" + key, value);
    return edits;
}

} // namespace

QString settingsFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + "/.config";
    return base + "/quorrel";
}

QString getSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
    const Store s(fileIn(kSettingsFile));
    if (!s.settings())
        return defaultValue;
    return s.settings()->value(groupOf(app + "/" + section) + "/" + key, defaultValue).toString();
}

SaveResult saveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    return changeStore(kSettingsFile, [&](QSettings&) {
        return Edits{{groupOf(app + "/" + section) + "/" + key, value}};
    });
}

SaveResult deleteSetting(const QString& app, const QString& section, const QString& key) {
    return changeStore(kSettingsFile, [&](QSettings&) {
        return Edits{{groupOf(app + "/" + section) + "/" + key, std::nullopt}};
    });
}

SaveResult updateSettings(const QString& app, const QString& section,
                          const std::function<void(std::map<QString, QString>& values)>& change) {
    return changeStore(kSettingsFile,
                       [&](QSettings& s) { return updateGroup(s, groupOf(app + "/" + section), change); });
}

QStringList damagedSettingsFiles() {
    QStringList damaged;
    for (const char* name : {kSettingsFile, kMachineFile}) {
        const QString path = fileIn(name);
        if (const Store s(path); s.there() && s.damaged())
            damaged << path;
    }
    return damaged;
}

std::optional<QString> readMachineValue(const QString& keyPath, const QString& name) {
    const Store s(fileIn(kMachineFile));
    const QString k = groupOf(keyPath) + "/" + name;
    if (!s.settings() || !s.settings()->contains(k))
        return std::nullopt;
    return s.settings()->value(k).toString();
}

std::map<QString, QString> readMachineValues(const QString& keyPath) {
    std::map<QString, QString> values;
    const Store s(fileIn(kMachineFile));
    if (!s.settings())
        return values;
    s.settings()->beginGroup(groupOf(keyPath));
    for (const QString& name : s.settings()->childKeys())
        values[name] = s.settings()->value(name).toString();
    return values;
}

SaveResult writeMachineValue(const QString& keyPath, const QString& name, const QString& value) {
    return writeMachineValues(keyPath, {{name, value}});
}

SaveResult writeMachineValues(const QString& keyPath, const std::vector<std::pair<QString, QString>>& values) {
    return changeStore(kMachineFile, [&](QSettings&) {
        Edits edits;
        for (const auto& [name, value] : values)
            edits.emplace_back(groupOf(keyPath) + "/" + name, value);
        return edits;
    });
}

SaveResult updateMachineValues(const QString& keyPath,
                               const std::function<void(std::map<QString, QString>& values)>& change) {
    return changeStore(kMachineFile, [&](QSettings& s) { return updateGroup(s, groupOf(keyPath), change); });
}

QString whyNotSaved(SaveResult result, const QString& file) {
    const QString what = file.isEmpty() ? QString("the settings file") : "the file " + file;
    QString why;
    switch (result.status) {
    case SaveStatus::Saved:
        break;
    case SaveStatus::Busy:
        why = QString("Another copy of the program is using %1 and does not let go of it (it may be stopped or "
                      "waiting). Nothing was written; try again once that copy goes on.")
                  .arg(what);
        break;
    case SaveStatus::Damaged:
        why = what + " is damaged and has been left as it is.";
        break;
    case SaveStatus::Failed:
        why = what + " cannot be written.";
        break;
    }
    if (!why.isEmpty())
        why[0] = why[0].toUpper();
    return why;
}

} // namespace platform
