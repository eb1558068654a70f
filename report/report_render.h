#pragma once
// Drawing of report pages on any paged device (the printer of the preview, a PDF writer), and the
// outputs of an executed report.
#include <QPagedPaintDevice>
#include <QString>

#include "report/report_project.h"

class QWidget;

// Draws the pages, one device page each, with every element at its place in millimetres.
void RenderReport(const std::vector<const TReportPage*>& pages, QPagedPaintDevice& device);

// Writes the pages into a PDF file. Raises EReportError when the file cannot be written.
void WriteReportPdf(const TRenderJob& job, const QString& path);

// The modal preview from which the user prints.
void ShowReportPreview(const TRenderJob& job, const TReportSystem& system, QWidget* parent);
