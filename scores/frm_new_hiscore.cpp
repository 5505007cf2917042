// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_new_hiscore.h"

#include "entry_name.h"
#include "score_pictures.h"

#include "shell/classic_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <algorithm>
#include <functional>

namespace scores {
namespace {

// Holds what is typed to the rule of a name as it is typed (scores::fitTypedEntryName), wherever it comes from
// (typing, pasting, an input method, the accessibility interface): composed, one line, only what the code page keeps,
// no blank at the start, cut at 30 characters; and tells what it left out or cut.
class NameValidator : public QValidator {
public:
    NameValidator(std::function<void(const EntryName&)> changed, QObject* parent)
        : QValidator(parent), changed_(std::move(changed)) {}

    State validate(QString& input, int& pos) const override {
        const EntryName fit = fitTypedEntryName(input);
        if (fit.kept == input)
            return Acceptable;
        // The cursor stays after what is kept of the text before it.
        const qsizetype before = fitTypedEntryName(input.left(pos)).kept.size();
        input = fit.kept;
        pos = static_cast<int>(std::min(before, input.size()));
        changed_(fit);
        return Acceptable;
    }

private:
    std::function<void(const EntryName&)> changed_;
};

} // namespace

frmNewHiscore::frmNewHiscore(QWidget* owner) : QDialog(owner), txtName_(new QLineEdit(this)) {
    shell::setUpClassicDialog(this, "frmNewHiscore", "New Hi-Score!!", 247, 171, Qt::black); // 3705 x 2565 twips
    QFont base("DejaVu Sans");
    base.setPointSizeF(8.25);
    setFont(base);

    auto* banner = new QLabel(this);
    banner->setPixmap(titleBanner(241, 96));
    banner->move(0, 8);
    auto* picture = new QLabel(this);
    picture->setPixmap(trophyPicture());
    picture->move(8, 8);
    QFont titleFont("DejaVu Sans");
    titleFont.setPointSizeF(12.5);
    // A reader speaks a box's labels of three words or more as it opens: the greeting it hears from here.
    setAccessibleDescription("Congratulations!");
    for (auto [colour, at] : {std::pair{QColor(224, 224, 224), QPoint(64, 20)}, {QColor(Qt::black), QPoint(63, 19)}}) {
        auto* t = new QLabel("Congratulations!", this);
        t->setTextFormat(Qt::PlainText);
        t->setFont(titleFont);
        QPalette tp = t->palette();
        tp.setColor(QPalette::WindowText, colour);
        t->setPalette(tp);
        t->move(at);
        t->adjustSize();
    }

    txtName_->setObjectName("txtName");
    txtName_->setAccessibleName("Name");
    txtName_->setText("K.Tesbo");
    txtName_->selectAll();
    txtName_->setGeometry(8, 104, 231, 22);
    // No length of the line edit's own: it would cut a letter from its accent before they are composed.
    txtName_->setValidator(new NameValidator([this](const EntryName& fit) { fitted(fit); }, txtName_));
    // Once a name stands in the box again, the note only says what was left out or cut, not to type another.
    connect(txtName_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && (!refused_.isEmpty() || cut_))
            showNote(changesNote(refused_, cut_));
    });

    lblNote_ = new QLabel(this);
    lblNote_->setObjectName("lblNote");
    lblNote_->setTextFormat(Qt::PlainText);
    lblNote_->setWordWrap(true);
    lblNote_->setGeometry(8, 129, 140, 36);
    QFont noteFont = base;
    noteFont.setPointSizeF(7.5);
    lblNote_->setFont(noteFont);
    QPalette notePalette = lblNote_->palette();
    notePalette.setColor(QPalette::WindowText, QColor(224, 224, 224)); // light on the box's black
    lblNote_->setPalette(notePalette);
    lblNote_->hide();

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOk");
    ok->setGeometry(152, 136, 89, 23);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    txtName_->setFocus();
}

std::optional<QString> frmNewHiscore::ask(QWidget* owner) {
    frmNewHiscore box(owner);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return fitEntryName(box.txtName_->text()).kept;
}

void frmNewHiscore::fitted(const EntryName& fit) {
    // The note names every character left out since the box opened, and says so once a name was cut.
    for (const char32_t c : fit.leftOut.toUcs4())
        if (const QString one = QString::fromUcs4(&c, 1); !refused_.contains(one))
            refused_ += one;
    cut_ = cut_ || fit.cut;
    if (!refused_.isEmpty() || cut_)
        showNote(changesNote(refused_, cut_));
}

void frmNewHiscore::showNote(const QString& note) {
    lblNote_->setText(note);
    lblNote_->show();
    txtName_->setAccessibleDescription(note);
}

void frmNewHiscore::accept() {
    // A name of blanks alone, or of nothing the table can keep, is no entry: the box stays and asks for another.
    if (fitEntryName(txtName_->text()).kept.isEmpty()) {
        showNote(refused_.isEmpty() ? blankNameNote() : nothingKeptNote(refused_));
        txtName_->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace scores
