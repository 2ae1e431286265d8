#include "editing/document_texts.h"

namespace kelda::documentTexts {

const QList<QByteArray> &quickStartLines()
{
    // Trailing blanks are part of the text.
    static const QList<QByteArray> lines = {
        R"(//Шаблон )",
        R"(import java.util.Scanner; )",
        R"(public class first {)",
        R"(   public static void main(String[] args){)",
        R"()",
        R"(      //Ваш код )",
        R"(      System.out.println("Шаблон программы!");)",
        R"(      //Остановка закрытия окна )",
        R"(      Scanner s = new Scanner(System.in);)",
        R"(      s.nextLine();)",
        R"(   } )",
        R"(})",
        R"()",
    };
    return lines;
}

} // namespace kelda::documentTexts
