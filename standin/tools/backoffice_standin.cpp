// halvex-backoffice-standin: the agency's back-office program as the client sees it on the session
// bus (HalvexOffice.ZBQIntf), for the demo and the tests.
//
//   --addresses N     SearchKunde answers N addresses (default 3; 0: nothing found)
//   --answer-file F   SearchKunde answers the text of F instead
//   --fail M[,M...]   these methods answer with an error (Login, SearchKunde, TransferBuchung)
//   --record F        every call is appended to F, one line each (line breaks written as \n)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <cstdio>

#include "standin/backoffice_standin.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    standin::BackofficeProgram program;
    program.SetSearchAnswer(standin::BackofficeProgram::AddressAnswer(3));
    QString record;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--addresses") && hasValue) {
            program.SetSearchAnswer(standin::BackofficeProgram::AddressAnswer(args.at(++i).toInt()));
        } else if (a == QLatin1String("--answer-file") && hasValue) {
            QFile file(args.at(++i));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "halvex-backoffice-standin: cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            program.SetSearchAnswer(QString::fromLatin1(file.readAll()));
        } else if (a == QLatin1String("--fail") && hasValue) {
            const QStringList methods = args.at(++i).split(QLatin1Char(','), Qt::SkipEmptyParts);
            program.SetFailing(QSet<QString>(methods.begin(), methods.end()));
        } else if (a == QLatin1String("--record") && hasValue) {
            record = args.at(++i);
        } else {
            std::fprintf(stderr,
                         "usage: halvex-backoffice-standin [--addresses N] [--answer-file F] [--fail M,...] "
                         "[--record F]\n");
            return 2;
        }
    }
    if (!record.isEmpty())
        program.OnCall = [record](const QString& call) {
            QFile file(record);
            if (file.open(QIODevice::Append)) {
                QString line = call;
                line.replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n"));
                file.write(line.toUtf8() + '\n');
            }
        };
    if (!program.Start(QDBusConnection::sessionBus())) {
        std::fprintf(stderr, "halvex-backoffice-standin: cannot claim %s on the session bus\n",
                     standin::kBackofficeBusName);
        return 1;
    }
    // The program ends with the bus it serves.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [] {
        if (!QDBusConnection::sessionBus().isConnected())
            QCoreApplication::exit(0);
    });
    watch.start(1000);
    return app.exec();
}
