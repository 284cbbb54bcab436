// SPDX-License-Identifier: GPL-3.0-or-later
// A tiny HTTP server on 127.0.0.1 serving files of one folder, for the page strip.
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <utility>

// Listens on the loopback interface at a port the system picks, and address() builds URLs against
// that port. Each complete request is answered with the file at its path under root_, or with a
// 404, and the connection is then closed. requests and paths record what was asked, in order.
class LocalHttpServer : public QTcpServer
{
public:
    explicit LocalHttpServer(QString root)
        : root_(std::move(root))
    {
        // Port 0 lets the system choose a free port; serverPort() reports it afterwards.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, &LocalHttpServer::serve);
    }

    QString address(const QString& pathAndQuery) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(pathAndQuery);
    }
    int requests = 0;
    QStringList paths; // the path of each request, in order

private:
    void serve()
    {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                // A read without the blank line that ends the headers gets no answer and is not
                // counted.
                if (!request.contains("\r\n\r\n"))
                    return;
                ++requests;
                // Takes the second space-separated word of the request line. For "GET /a.html?x=1
                // HTTP/1.1" that is "/a.html?x=1", and path() keeps "/a.html".
                const QByteArray target = request.split(' ').value(1);
                const QString path = QUrl(QString::fromUtf8(target)).path();
                paths.append(path);
                // mid(1) drops the leading slash so the path resolves under root_ rather than at
                // the filesystem root.
                QFile file(QDir(root_).filePath(path.mid(1)));
                QByteArray response;
                if (!path.contains(QStringLiteral("..")) && file.open(QIODevice::ReadOnly)) {
                    const QByteArray body = file.readAll();
                    response = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
                } else {
                    response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                }
                socket->write(response);
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QString root_;
};
