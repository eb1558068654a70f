#include "shell/exe_info.h"

#include <QDir>
#include <QSysInfo>

#include "platform/ini_file.h"
#include "platform/version_block.h"

TExeInfo::TExeInfo(QObject* parent, const QString& filePath) : QObject(parent)
{
    const QString file = filePath.isEmpty() ? ProgramFilePath() : filePath;
    FCompanyName = ReadVersionValue(file, QStringLiteral("CompanyName"));
    FFileDescription = ReadVersionValue(file, QStringLiteral("FileDescription"));
    FFileVersion = ReadVersionValue(file, QStringLiteral("FileVersion"));
    FInternalName = ReadVersionValue(file, QStringLiteral("InternalName"));
    FLegalCopyright = ReadVersionValue(file, QStringLiteral("LegalCopyright"));
    FLegalTradeMark = ReadVersionValue(file, QStringLiteral("LegalTradeMarks"));
    FOriginalFileName = ReadVersionValue(file, QStringLiteral("OriginalFileName"));
    FProductName = ReadVersionValue(file, QStringLiteral("ProductName"));
    FProductVersion = ReadVersionValue(file, QStringLiteral("ProductVersion"));
    FComments = ReadVersionValue(file, QStringLiteral("Comments"));
}

QString TExeInfo::ComputerName() const
{
    return QSysInfo::machineHostName();
}

QString TExeInfo::TempDir() const
{
    return QDir::tempPath() + QLatin1Char('/');
}
