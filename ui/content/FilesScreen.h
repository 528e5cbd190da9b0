#pragma once
#include "remote/LocalTable.h"
#include "ui/screen/ScreenPlace.h"
#include "ui/screen/TabRowsLoad.h"

#include <QObject>

#include <cstddef>

namespace zelvan {

class BusyIndicator;
class ClientSession;
class DataGrid;

// The tab "Dosyalar": the documents the distributor publishes, loaded in the background each time the
// tab is shown, with a download button in every row.
class FilesScreen : public QObject {
    Q_OBJECT
public:
    FilesScreen(ClientSession& session, ScreenPlace place, BusyIndicator* gifdosyalar, QObject* parent);
    ~FilesScreen() override;

    void tabdosyalarShow();
    bool loading() const noexcept { return load_.running(); }

    // The download button of table row `row`: asks, then downloads in the window "Dosya İndir".
    void IndirClick(std::size_t row);

    LocalTable dosyatable;
    DataGrid* cxgriddosyalar = nullptr;

private:
    ClientSession& session_;
    const ScreenPlace place_;
    TabRowsLoad load_;
};

} // namespace zelvan
