// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name box: asks the name of a new high-score entry. OK takes the typed name (at most 30 characters, as
// typed); closing the box any other way takes none.

#include <QDialog>

class QLineEdit;

namespace scores {

class frmNewHiscore : public QDialog {
    Q_OBJECT
public:
    explicit frmNewHiscore(QWidget* owner);
    QLineEdit* txtName() const { return txtName_; }
    // Shows the box modally; the name typed, or nothing when it was not closed with OK.
    static std::optional<QString> ask(QWidget* owner);

private:
    QLineEdit* txtName_;
};

} // namespace scores
