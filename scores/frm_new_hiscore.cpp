// SPDX-License-Identifier: GPL-3.0-or-later
#include "frm_new_hiscore.h"

#include "score_pictures.h"

#include "platform/codepage.h"
#include "shell/classic_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <functional>

namespace scores {
namespace {

// Drops every character the code page cannot keep, wherever it comes from (typing, pasting, an input method), and
// tells which were dropped.
class CodePageValidator : public QValidator {
public:
    CodePageValidator(std::function<void(const QString&)> refused, QObject* parent)
        : QValidator(parent), refused_(std::move(refused)) {}

    State validate(QString& input, int& pos) const override {
        QString kept;
        QString dropped;
        int keptPos = pos;
        for (int i = 0; i < input.size();) {
            const int units = input.at(i).isHighSurrogate() && i + 1 < input.size() ? 2 : 1;
            const char32_t c =
                units == 2 ? QChar::surrogateToUcs4(input.at(i), input.at(i + 1)) : input.at(i).unicode();
            if (platform::cp1252Holds(c)) {
                kept += input.mid(i, units);
            } else {
                if (!dropped.contains(input.mid(i, units)))
                    dropped += input.mid(i, units);
                if (i < pos)
                    keptPos -= units;
            }
            i += units;
        }
        if (!dropped.isEmpty()) {
            input = kept;
            pos = keptPos;
            refused_(dropped);
        }
        return Acceptable;
    }

private:
    std::function<void(const QString&)> refused_;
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
    txtName_->setMaxLength(30);
    txtName_->setText("K.Tesbo");
    txtName_->selectAll();
    txtName_->setGeometry(8, 104, 231, 22);
    txtName_->setValidator(new CodePageValidator([this](const QString& c) { refused(c); }, txtName_));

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
    return box.txtName_->text();
}

void frmNewHiscore::refused(const QString& characters) {
    // The note names every character left out since the box opened.
    for (int i = 0; i < characters.size();) {
        const int units = characters.at(i).isHighSurrogate() ? 2 : 1;
        if (!refused_.contains(characters.mid(i, units)))
            refused_ += characters.mid(i, units);
        i += units;
    }
    // Named one by one, the first few only, so the note keeps to its two lines.
    QStringList shown;
    for (int i = 0; i < refused_.size() && shown.size() < 5;) {
        const int units = refused_.at(i).isHighSurrogate() ? 2 : 1;
        shown << refused_.mid(i, units);
        i += units;
    }
    const bool more = shown.join("").size() < refused_.size();
    const QString note = QString("The score table cannot keep %1%2, so %3 left out.")
                             .arg(shown.join(' '), more ? " ..." : "", shown.size() > 1 ? "they are" : "it is");
    lblNote_->setText(note);
    lblNote_->show();
    txtName_->setAccessibleDescription(note);
}

} // namespace scores
