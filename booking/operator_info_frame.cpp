#include "booking/operator_info_frame.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "xmlclient/string_routines.h"

TframQVDVAInfo::TframQVDVAInfo(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("framQVDVAInfo"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    layout->addWidget(memInfo, 1);

    panButtons = new QFrame(this);
    panButtons->setObjectName(QStringLiteral("panButtons"));
    auto* buttons = new QVBoxLayout(panButtons);
    buttons->setContentsMargins(2, 0, 0, 0);
    buttons->setSpacing(1);
    pbClose = new QPushButton(QStringLiteral("Schliessen"), panButtons);
    pbClose->setObjectName(QStringLiteral("pbClose"));
    pbBack = new QPushButton(QStringLiteral("zurück"), panButtons);
    pbBack->setObjectName(QStringLiteral("pbBack"));
    pbForward = new QPushButton(QStringLiteral("vorwärts"), panButtons);
    pbForward->setObjectName(QStringLiteral("pbForward"));
    for (QPushButton* b : {pbBack, pbForward})
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    buttons->addWidget(pbClose);
    buttons->addWidget(pbBack, 1);
    buttons->addWidget(pbForward, 1);
    layout->addWidget(panButtons);

    // Closing sends the information behind the notes.
    connect(pbClose, &QPushButton::clicked, this, [this] { lower(); });
}

void TframQVDVAInfo::ShowInfo(TQVDRequest* Request, const TVembaList& Operator, const QString& Text) {
    FRequest = Request;
    FOperator.clear();
    for (int i = 0; i < Operator.Count(); ++i)
        FOperator.append({Operator.Strings(i), Operator.ValueAt(i)});
    ShowPage(Text);
}

QString TframQVDVAInfo::OperatorValue(const QString& name) const {
    for (const auto& entry : FOperator)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    return {};
}

void TframQVDVAInfo::ShowPage(const QString& Text) {
    const QString pgc = OperatorValue(QStringLiteral("pgc"));
    pbBack->setEnabled(pgc == QLatin1String("1") || pgc == QLatin1String("3"));
    pbForward->setEnabled(pgc == QLatin1String("1") || pgc == QLatin1String("2"));
    memInfo->clear();
    memInfo->setPlainText(HtmlDecode(Text));
}
