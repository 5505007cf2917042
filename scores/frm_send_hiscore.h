// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmSendHiScore`: the player chooses which games' best scores are mailed, with a country for each, and sends
// them. Each row shows the best entry of its game's score file, read as the dialog opens and whenever the row is
// switched back on; reading writes nothing, and a missing file shows the dialog's default entries. A damaged file is
// left as it is and its row switched off (it is mailed as "Nobody" with 0), and the player is told of every such
// file in one message, with its path and what is wrong with it, and in the status.

#include "mail/mail_message.h"
#include "score_file.h"

#include <QDialog>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace scores {

class SmtpClient;
class MailPasswordKeeper;

// What a row loader reads, and shows where its file is missing.
struct SendRowConfig {
    const char* key;    // the controls' middle name: chk<key>, txt<key>Score, ...
    const char* file;   // the score file, as the dialog names it
    const char* prefix; // of the default entries' names
    std::int16_t step;  // between the default entries' scores; 0 gives every entry `fixed`
    std::int32_t fixed;
};
const std::array<SendRowConfig, kScoreMailRowCount>& sendRowConfigs();
// The default entries the dialog shows for a missing file.
ScoreTable sendRowDefaults(const SendRowConfig& row);

class frmSendHiScore : public QDialog {
    Q_OBJECT
public:
    // `keeper` holds the mail password; the dialog uses the program's one unless a test gives another.
    explicit frmSendHiScore(QWidget* owner = nullptr, MailPasswordKeeper* keeper = nullptr);
    ~frmSendHiScore() override;

    // The rows as they stand: what Send mails.
    ScoreMailRows rows() const;
    // The mail exchange the dialog drives.
    SmtpClient& client() { return *client_; }

    // The row loaders and the reaction to a check box's change. A loader tells the player of a damaged file.
    void loadRow(int row);
    void LoadAllTopScores();
    void rowToggled(int row);
    void cmdSend_Click();
    void openMailSettings();

private:
    // Reads a row's file into its boxes; false when the file is damaged, and then the row is switched off.
    bool readRow(int row);
    // One message over the dialog (or its owner, before it shows) naming every damaged file of `rows`.
    void tellDamaged(const std::vector<int>& rows);
    // The status names the rows whose files are damaged, as long as any is.
    void showDamageStatus();
    void setStatus(const QString& text);
    // The name and score boxes are switched off and take no focus, so a reader moving by Tab hears a row from its
    // check box: the box is named by its game and the name and score the row shows.
    void describeRow(int row);
    struct Row {
        QCheckBox* check = nullptr;
        QLineEdit* score = nullptr;
        QLineEdit* name = nullptr;
        QComboBox* country = nullptr;
    };
    std::array<Row, kScoreMailRowCount> rows_;
    // A damaged file's path and what is wrong with it, by row; empty for a row whose file was read.
    struct Damage {
        QString file;
        QString what;
    };
    std::array<std::optional<Damage>, kScoreMailRowCount> damage_;
    QString damageStatus_; // what showDamageStatus last put in the status
    QLabel* StatusTxt_;
    SmtpClient* client_;
    MailPasswordKeeper* keeper_;
    bool waitingForPassword_ = false;
};

// Fills a country list with the 238 countries, in order, selecting none.
void FillCountryList(QComboBox* list);
// The keeper of the mail password for the program's run.
MailPasswordKeeper& programPasswordKeeper();

} // namespace scores
