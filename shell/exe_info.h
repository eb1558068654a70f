#pragma once
// The program's version values and a few system values for the caption and the status bar. The
// version strings come from the version block of the program file, read once.
#include <QObject>
#include <QString>

class TExeInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString CompanyName READ CompanyName CONSTANT)
    Q_PROPERTY(QString FileDescription READ FileDescription CONSTANT)
    Q_PROPERTY(QString FileVersion READ FileVersion CONSTANT)
    Q_PROPERTY(QString InternalName READ InternalName CONSTANT)
    Q_PROPERTY(QString LegalCopyright READ LegalCopyright CONSTANT)
    Q_PROPERTY(QString LegalTradeMark READ LegalTradeMark CONSTANT)
    Q_PROPERTY(QString OriginalFileName READ OriginalFileName CONSTANT)
    Q_PROPERTY(QString ProductName READ ProductName CONSTANT)
    Q_PROPERTY(QString ProductVersion READ ProductVersion CONSTANT)
    Q_PROPERTY(QString Comments READ Comments CONSTANT)
    Q_PROPERTY(QString ComputerName READ ComputerName)
    Q_PROPERTY(QString OSName READ OSName CONSTANT)
    Q_PROPERTY(QString TempDir READ TempDir)
    Q_PROPERTY(QString Version READ Version CONSTANT)
public:
    // filePath: the program file whose block is read; empty: the running program.
    explicit TExeInfo(QObject* parent = nullptr, const QString& filePath = {});

    QString CompanyName() const { return FCompanyName; }
    QString FileDescription() const { return FFileDescription; }
    QString FileVersion() const { return FFileVersion; }
    QString InternalName() const { return FInternalName; }
    QString LegalCopyright() const { return FLegalCopyright; }
    QString LegalTradeMark() const { return FLegalTradeMark; }
    QString OriginalFileName() const { return FOriginalFileName; }
    QString ProductName() const { return FProductName; }
    QString ProductVersion() const { return FProductVersion; }
    QString Comments() const { return FComments; }
    // The machine's name, read at each access; it cannot be changed from here.
    QString ComputerName() const;
    // None of the listed Windows versions: "Unknown".
    QString OSName() const { return QStringLiteral("Unknown"); }
    QString WindowsDir() const { return {}; }
    QString SystemDir() const { return {}; }
    QString TempDir() const;
    QString Version() const { return QStringLiteral("1.1.0.0"); }

private:
    QString FCompanyName, FFileDescription, FFileVersion, FInternalName, FLegalCopyright, FLegalTradeMark,
        FOriginalFileName, FProductName, FProductVersion, FComments;
};
