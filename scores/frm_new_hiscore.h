// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name box: asks the name of a new high-score entry. OK takes the typed name (at most 30 characters, composed
// as typed); closing the box any other way takes none. The score file keeps names in a Western single-byte code
// page, so the box takes only the characters it can keep (scores::fitEntryName): others are refused as they are
// typed or pasted, and a note in the box says why. A box emptied by refusals does not take OK as a blank name.

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

namespace scores {

class frmNewHiscore : public QDialog {
    Q_OBJECT
public:
    explicit frmNewHiscore(QWidget* owner);
    // Shows the box modally; the name typed, or nothing when it was not closed with OK.
    static std::optional<QString> ask(QWidget* owner);

    void accept() override;

private:
    void refused(const QString& characters);
    void showNote(const QString& note);

    QLineEdit* txtName_;
    QLabel* lblNote_;
    QString refused_;
};

} // namespace scores
