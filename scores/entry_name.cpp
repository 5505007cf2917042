// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry_name.h"

#include "score_file.h"

#include "platform/codepage.h"

#include <QStringList>

namespace scores {
namespace {

// The characters named one by one (a character beyond the 16-bit range is two units), the first five only, so a
// note keeps to two lines.
QString named(const QString& characters) {
    QStringList shown;
    qsizetype used = 0;
    for (qsizetype i = 0; i < characters.size() && shown.size() < 5;) {
        const qsizetype units = characters.at(i).isHighSurrogate() && i + 1 < characters.size() ? 2 : 1;
        shown << characters.mid(i, units);
        i += units;
        used = i;
    }
    return shown.join(' ') + (used < characters.size() ? " ..." : "");
}

bool severalCharacters(const QString& characters) {
    return characters.size() > (characters.at(0).isHighSurrogate() ? 2 : 1);
}

} // namespace

EntryName fitEntryName(const QString& typed) {
    const platform::Cp1252Fit fit = platform::fitCp1252(typed.normalized(QString::NormalizationForm_C).toStdString());
    EntryName name;
    name.kept = QString::fromStdString(fit.kept);
    name.leftOut = QString::fromStdString(fit.leftOut);
    // Every character of the code page is one unit, and one byte in the file.
    if (name.kept.size() > static_cast<qsizetype>(kNameBytes)) {
        name.kept.truncate(static_cast<qsizetype>(kNameBytes));
        name.cut = true;
    }
    return name;
}

QString leftOutNote(const QString& leftOut) {
    if (leftOut.isEmpty())
        return {};
    return QString("The score table cannot keep %1, so %2 left out.")
        .arg(named(leftOut), severalCharacters(leftOut) ? "they are" : "it is");
}

QString nothingKeptNote(const QString& leftOut) {
    return QString("The score table cannot keep %1. Type a name it can keep.").arg(named(leftOut));
}

QString entryNameNote(const EntryName& name) {
    if (name.kept.isEmpty() && !name.leftOut.isEmpty())
        return nothingKeptNote(name.leftOut);
    QStringList parts;
    if (!name.leftOut.isEmpty())
        parts << leftOutNote(name.leftOut);
    if (name.cut)
        parts << QString("The score table keeps the first %1 characters of a name.").arg(kNameBytes);
    if (parts.isEmpty())
        return {};
    return parts.join(' ') + QString(" The name is \"%1\".").arg(name.kept);
}

} // namespace scores
