#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

namespace zelvan {

// The firm information banner of the main window's header: who is logged in, the sales
// representative of the customer account with telephone and mail, and the customer firm. It draws
// only a frame, its texts and two separator lines; the parent shows through everywhere else.
//
// The widget sizes itself from its texts and font: width = max(width of FirmaAdi, width of
// TemsilciMail) + 5 × Soldan + width of "Kullanıcı: "; height = 9 × H + H/2 (H the font's height)
// unless docked, when the parent's layout gives the height. Texts are drawn in the foreground colour
// of the palette (or style sheet).
class TB2BFirmaBilgi : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString KullaniciAdi READ KullaniciAdi WRITE setKullaniciAdi)
    Q_PROPERTY(QString FirmaAdi READ FirmaAdi WRITE setFirmaAdi)
    Q_PROPERTY(QString TemsilciAdi READ TemsilciAdi WRITE setTemsilciAdi)
    Q_PROPERTY(QString TemsilciTelefon READ TemsilciTelefon WRITE setTemsilciTelefon)
    Q_PROPERTY(QString TemsilciMail READ TemsilciMail WRITE setTemsilciMail)
    Q_PROPERTY(QColor CizgiREngi READ CizgiREngi WRITE setCizgiREngi)
    Q_PROPERTY(int Soldan READ Soldan WRITE setSoldan)
    Q_PROPERTY(bool docked READ docked WRITE setDocked)

public:
    explicit TB2BFirmaBilgi(QWidget* owner = nullptr);

    // Setting a property to the value it holds does nothing; a new value is stored, the size
    // follows and the banner is repainted.
    QString KullaniciAdi() const { return kullaniciAdi_; }
    void setKullaniciAdi(const QString& value);
    QString FirmaAdi() const { return firmaAdi_; }
    void setFirmaAdi(const QString& value);
    QString TemsilciAdi() const { return temsilciAdi_; }
    void setTemsilciAdi(const QString& value);
    QString TemsilciTelefon() const { return temsilciTelefon_; }
    void setTemsilciTelefon(const QString& value);
    QString TemsilciMail() const { return temsilciMail_; }
    void setTemsilciMail(const QString& value);
    QColor CizgiREngi() const { return cizgiRengi_; }
    void setCizgiREngi(const QColor& value);
    // Left margin of the texts; also the right margin of the lines and part of the spare width.
    int Soldan() const { return soldan_; }
    void setSoldan(int value);

    // Docked at the left of a layout: the layout gives the height, the banner sets only its width.
    bool docked() const { return docked_; }
    void setDocked(bool value);

    // The size the texts and the font need (the height as when not docked).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Paint events handled so far.
    int paintCount() const { return paintCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setText(QString& field, const QString& value);
    void changed();
    void fitSize();

    QString kullaniciAdi_;
    QString firmaAdi_;
    QString temsilciAdi_;
    QString temsilciTelefon_;
    QString temsilciMail_;
    QColor cizgiRengi_{192, 192, 192};
    int soldan_ = 10;
    bool docked_ = false;
    int paintCount_ = 0;
};

} // namespace zelvan
