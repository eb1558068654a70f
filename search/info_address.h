#pragma once
// The address of a hotel's information page on the media web service.
#include <QString>

inline const QString kHotelInfoPath = QStringLiteral("/service/hotelzandrik");

struct THotelInfoValues {
    QString Gid, Toc, Htc, Dsi;   // of the hotel item ("gid", "toc", "htc", "zhc")
    QString Cfg, Uid;             // of the signed-on user
};

// http://<host>/service/hotelzandrik?toc=..&htc=..&gid=..&cfg=..&uid=..&dsi=..&apl=qmrw. Values keep
// their bytes; only what would cut or add query keys ('&', '#', '%', blanks, control and non-ASCII
// characters) is percent-encoded.
QString HotelInfoAddress(const QString& host, const THotelInfoValues& values);

// The media service's host: the production host, in test mode the development host ([Hotelinfo]
// Host of the settings file may name another one there, e.g. the stand-in).
QString HotelInfoHost();

// The address for the signed-on user (UserCfg, UserID).
void HotelInfoUrl(const QString& Gid, const QString& Toc, const QString& Htc, const QString& Dsi, QString& Url);
