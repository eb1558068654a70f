#include "ui/program_icon.h"

#include <QPixmap>

// Outside any namespace, as the resource system asks; the call also keeps the linker from dropping
// the compiled resources of this static library.
static void InitProgramIcons()
{
    Q_INIT_RESOURCE(program_icons);
}

QIcon ProgramIcon(TProgram program)
{
    InitProgramIcons();
    return QIcon(program == TProgram::Client ? QStringLiteral(":/icons/halvex.png")
                                             : QStringLiteral(":/icons/kvxstarter.png"));
}
