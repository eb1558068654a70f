#pragma once
// The borderless window that shows how much of an update archive has arrived.
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

class TfrmDownload : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDownload(QWidget* parent = nullptr);

    void FormCreate();
    void SetMaxBytes(int value);
    void AddBytes(int count);

    int FMaxBytes = 0;
    int FBytesRead = 0;

    QFrame* panMain = nullptr;
    QLabel* imgUpdate = nullptr;
    QLabel* lblTitel = nullptr;
    QLabel* lblText = nullptr;
    QProgressBar* pbLoad = nullptr;
    QLabel* lblDownloadCaption = nullptr;
    QLabel* lblDownload = nullptr;
};

// Set only while an archive is being received; nullptr otherwise.
extern TfrmDownload* frmDownload;
