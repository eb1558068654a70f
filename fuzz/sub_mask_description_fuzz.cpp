// Feeds arbitrary answer bytes to the sub-mask description reader and the operator patch. Any text
// is accepted; every row and control it yields is one the dialog can build.
#include "fuzz/fuzz_support.h"
#include "xmlclient/sub_mask_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = fuzz::Answer(data, size);
    const TSubMaskDescription d = ReadSubMaskDescription(answer);
    int rowLines = 0;
    for (qsizetype i = 0; (i = answer.indexOf(QLatin1String("<sub"), i)) >= 0; ++i)
        ++rowLines;
    fuzz::Check(int(d.Rows.size()) <= rowLines);
    for (const TSubRow& row : d.Rows) {
        fuzz::Check(row.Id.size() <= 255);
        int navigation = 0;
        for (const TSubControl& c : row.Controls) {
            fuzz::Check(c.Id.size() <= 255);
            if (c.Kind == TSubControlKind::Select)
                fuzz::Check(c.Selected >= -1 && c.Selected <= c.Options.size());
            else
                fuzz::Check(c.Options.isEmpty() && c.Selected == -1);
            if (c.Kind == TSubControlKind::NavButton) {
                fuzz::Check(row.Navigation && c.Enabled);
                ++navigation;
            }
            fuzz::Check(c.Kind != TSubControlKind::Button || row.Navigation);
        }
        fuzz::Check(navigation <= 2);
    }
    // The patch keeps every character outside the value it replaces.
    const QString patched = PatchOperatorAttr(answer, QStringLiteral("mst"), QStringLiteral("S9"));
    if (patched != answer) {
        const qsizetype open = answer.indexOf(QLatin1Char('"'), answer.indexOf(QLatin1String("mst=\"")));
        fuzz::Check(patched.left(open + 1) == answer.left(open + 1));
        fuzz::Check(patched.mid(open + 1, 2) == QLatin1String("S9"));
    }
    return 0;
}
