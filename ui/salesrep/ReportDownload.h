#pragma once
#include <QString>

#include <cstdint>

class QWidget;

namespace zelvan {

class Connection;

// One report the server renders as a PDF document (the arguments of RaporGetir the desk chooses;
// `bolum` is always `raporno` and `idno` the identity record's Sirano).
struct ReportRequest {
    std::int32_t raporno = 0;
    std::int32_t carino = 0;
    QString saticiadi;
    double tarih1 = 0; // day numbers
    double tarih2 = 0;
};

// The server renders no report above this size; a larger announcement is not read.
inline constexpr std::int64_t MaxReportBytes = std::int64_t{32} * 1024 * 1024;

// Where the report is kept: "rapor" + (raporno + carino) + ".pdf" in the Documents folder; empty when
// the system names no Documents folder.
QString RaporDosyasi(const ReportRequest& request);

// Asks for the report on a clone of `bag`, opened directly, and reads it on a worker while a progress
// window (which can cancel it) keeps the owner painted. Only a report of exactly the announced size is
// kept: it replaces the file of its name as a whole and is handed to the desktop's viewer. Every
// failure is told and leaves the earlier file as it was; a cancel and an ended session say nothing.
void RaporGetirAc(QWidget* owner, const Connection& bag, std::int32_t sirano, const ReportRequest& request);

} // namespace zelvan
