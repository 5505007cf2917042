// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name box: asks the name of a new high-score entry. OK takes the typed name as the rule of a name has it
// (scores::fitEntryName); closing the box any other way takes none. What the name cannot hold (a character the score
// file's code page lacks, a control character, more than 30 characters) is refused as it is typed, pasted or set,
// and a note in the box says what was left out or cut. OK on a name of blanks alone, or emptied by refusals, is no
// entry: the box stays and the note asks for a name.

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

namespace scores {

struct EntryName;

class frmNewHiscore : public QDialog {
    Q_OBJECT
public:
    explicit frmNewHiscore(QWidget* owner);
    // Shows the box modally; the name as the rule of a name has it (never blank), or nothing when it was not closed
    // with OK.
    static std::optional<QString> ask(QWidget* owner);

    void accept() override;

private:
    void fitted(const EntryName& fit);
    void showNote(const QString& note);

    QLineEdit* txtName_;
    QLabel* lblNote_;
    QString refused_;  // every character left out since the box opened
    bool cut_ = false; // a name was cut since the box opened
};

} // namespace scores
