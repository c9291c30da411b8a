#include "gallery/GalleryApi.h"
#include "platform/NetworkTimeouts.h"

#include <benchmark/benchmark.h>

namespace {

// A picture list at the record cap, every picture with all its fields: the
// largest list a reply may bring, read on the window's thread.
QByteArray pictureList(int count)
{
    QByteArray body = "<?xml version=\"1.0\"?><cpg><album>";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        body += "<picture><id>" + n + "</id><owner>anna</owner><title>Spiral " + n
            + "</title><caption>c</caption><keywords>a b</keywords><rating>4</rating>"
              "<filepath>albums/userpics/10001/</filepath><image>p"
            + n
            + ".jpg</image><imagesize>1000</imagesize><total_imagesize>2000</total_imagesize>"
              "<original>p"
            + n
            + ".smx</original><original_type>smx</original_type><url_prefix>0</url_prefix>"
              "<position>"
            + n + "</position></picture>";
    }
    return body + "</album></cpg>";
}

void readPicturesAtTheCap(benchmark::State &state)
{
    const QByteArray body = pictureList(NetworkTimeouts::MaxRecordsPerReply);
    for (auto _ : state) {
        const auto pictures = GalleryApi::readPictures(body);
        benchmark::DoNotOptimize(pictures.size());
    }
}
BENCHMARK(readPicturesAtTheCap)->Unit(benchmark::kMillisecond)->Iterations(1);

// A category list at the cap: each category's albums are a query of their own.
void readCategoriesAtTheCap(benchmark::State &state)
{
    QByteArray body = "<cpg>";
    for (int i = 0; i < NetworkTimeouts::MaxRecordsPerReply / 2; ++i) {
        const QByteArray n = QByteArray::number(i);
        body += "<cat><name>c" + n + "</name><id>" + n + "</id><album><name>a" + n + "</name><id>"
            + n + "</id></album></cat>";
    }
    body += "</cpg>";
    for (auto _ : state) {
        const auto categories = GalleryApi::readCategories(body);
        benchmark::DoNotOptimize(categories.size());
    }
}
BENCHMARK(readCategoriesAtTheCap)->Unit(benchmark::kMillisecond)->Iterations(1);

// One start tag with 300000 attributes, 3 MB: Qt's reader would compare
// each with every other one (minutes); the reply is refused before it.
void readCrowdedElement(benchmark::State &state)
{
    QByteArray body = "<cpg><cat";
    for (int i = 0; i < 300000; ++i)
        body += " a" + QByteArray::number(i) + "=''";
    body += "><name>a</name></cat></cpg>";
    for (auto _ : state) {
        const auto categories = GalleryApi::readCategories(body);
        benchmark::DoNotOptimize(categories.size());
    }
}
BENCHMARK(readCrowdedElement)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
