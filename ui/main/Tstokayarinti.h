#pragma once
#include <QDialog>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace zelvan {

class AmountEdit;
class Connection;

// The item entry dialog ("Sepete Ekle"): the part, its picture, its prices and the quantity to put
// into the basket. Modal result 1 when confirmed, 2 when cancelled, 0 when the window was closed.
class Tstokayarinti : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinQuantity = 1;
    static constexpr int MaxQuantity = 10000;

    explicit Tstokayarinti(QWidget* owner);
    ~Tstokayarinti() override;

    // Part information.
    QLabel* barkod = nullptr;
    QLabel* adi = nullptr;
    QLabel* finishkod = nullptr;
    QLabel* marka = nullptr;
    QLabel* model = nullptr;
    // Picture.
    QLabel* Image1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    // Amounts.
    QSpinBox* adet = nullptr;
    AmountEdit* birimfiyat = nullptr;
    QLabel* indirimoran = nullptr;
    AmountEdit* indoran = nullptr;
    AmountEdit* indtutar = nullptr;
    AmountEdit* kdvdahiltutar = nullptr;
    AmountEdit* geneltutar = nullptr;
    // Buttons.
    QPushButton* ParcaliTus1 = nullptr;
    QPushButton* ParcaliTus2 = nullptr;

    double kdvoran = 0;
    double kdvlifiyat = 0;
    std::int32_t _stokno = 0;
    const Connection* _bag = nullptr;

    // Unit price and discount rate become editable (users working for a chosen account).
    void setPricesEditable(bool editable);
    // The quantity as typed, when it is a whole number from 1 to 10000.
    std::optional<int> miktar() const;

    void TutarIlkHesap();
    void TutarHesapla();

    void ParcaliTus1Click(); // "Sipariş ekle": confirms unless the quantity is out of range
    void ParcaliTus2Click(); // "Vazgeç"

    // The picture task: started when the dialog first becomes active, cancelled when it closes.
    void ResimGoster();
    // The task has ended (picture shown or not) or was cancelled.
    bool pictureDone() const noexcept { return pictureDone_; }
    void ProgressGoster(std::int64_t maximum);
    void ProgressIlerle(std::int64_t position);
    void ProgressGizle();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void adetChange();
    void showPicture(const QPixmap& picture);
    void cancelPicture();

    QPixmap picture_;
    std::shared_ptr<std::atomic<bool>> pictureCancelled_;
    bool pictureStarted_ = false;
    bool totalStarted_ = false;
    bool pictureDone_ = false;
};

} // namespace zelvan
