// The text a booking tab keeps as a saved query, and that text loaded back into another tab.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "support/booking_fixture.h"
#include "xmlclient/qvd_request.h"

namespace {

class SavedMask : public BookingFrameTest {};

void Type(TframQVD* frame, const char* name, const QString& text) {
    frame->findChild<QLineEdit*>(QLatin1String(name))->setText(text);
}

TEST_F(SavedMask, TheTextIsTheMaskOfTheCurrentRequestBuiltWhenThereIsNone) {
    TframQVD* first = NewFrame();
    first->findChild<QComboBox*>("cmbVA")->setEditText("SUN");
    Type(first, "dfAktion", "BA");
    Type(first, "dfName", "KOCH");
    ASSERT_FALSE(first->Request);
    const QString saved = first->SavedRequestText();
    ASSERT_TRUE(first->Request) << "the request is built from the mask";
    EXPECT_EQ(saved, first->Request->GetXml());
    EXPECT_TRUE(saved.contains("act=\"BA\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("toc=\"SUN\""));
    EXPECT_TRUE(saved.contains("sur=\"KOCH\""));
    // With a request the mask is not read again.
    Type(first, "dfName", "MEIER");
    EXPECT_EQ(first->SavedRequestText(), saved);

    // Loaded into another tab, the saved mask is what that tab sends.
    TframQVD* second = NewFrame();
    second->LoadRequest(saved, host.session.FHeader);
    const QByteArray sent = Documents().last();
    EXPECT_TRUE(sent.contains("act=\"BA\"")) << sent.constData();
    EXPECT_TRUE(sent.contains("sur=\"KOCH\""));
}

}  // namespace
