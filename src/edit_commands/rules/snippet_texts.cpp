/*
 * Holds the fixed text that the snippet and bracket commands put into the editor. snippetLines
 * looks a snippet up in a table and hands back its lines, which InsertSnippet inserts one by one
 * below the caret line; bracketPairText returns a pair that AppendBracketPair joins to the end of
 * the caret line. Neither function reads the editor, so the result depends on the argument alone.
 */
#include "edit_commands/rules/snippet_texts.h"

#include <map>

namespace kelda {

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid between calls. Each raw literal ends at the first )" it meets, so a line containing
// that sequence would need a custom delimiter.
const QList<QByteArray> &snippetLines(Snippet snippet)
{
    // Leading and trailing blanks are part of the lines.
    static const std::map<Snippet, QList<QByteArray>> snippets = {
        {Snippet::Class, {
            R"(public class MyClass {)",
            R"( )",
            R"( )",
            R"(  })",
        }},
        {Snippet::Interface, {
            R"(public interface MyInterface {)",
            R"( )",
            R"( )",
            R"(  })",
        }},
        {Snippet::Main, {
            R"( public static void main(String args[]){)",
            R"( )",
            R"( })",
        }},
        {Snippet::If, {
            R"( if (x > y) {)",
            R"(  System.out.println("x больше y");)",
            R"( })",
        }},
        {Snippet::IfElse, {
            R"( int time = 20;)",
            R"( if (time < 18) {)",
            R"(  System.out.println("Хорошего дня.");)",
            R"(  } else {)",
            R"(  System.out.println("Хорошего вечера.");)",
            R"( })",
        }},
        {Snippet::Switch, {
            R"( int day = 4;)",
            R"( switch (day) {)",
            R"(  case 1:)",
            R"(   System.out.println("Вторник");)",
            R"(   break;)",
            R"(  default:)",
            R"(   System.out.println("День недели");)",
            R"( })",
        }},
        {Snippet::For, {
            R"( for (int i = 0; i < 5; i++) {)",
            R"(   System.out.println(i);)",
            R"(  })",
        }},
        {Snippet::While, {
            R"( int i = 0;)",
            R"( while (i < 5) {)",
            R"(   System.out.println(i);)",
            R"(   i++;)",
            R"( })",
        }},
        {Snippet::DoWhile, {
            R"( int i = 0;)",
            R"( do {)",
            R"(   System.out.println(i);)",
            R"(   i++;)",
            R"( })",
            R"( while (i < 5);)",
        }},
        {Snippet::ForEach, {
            R"( String[] cars = {"Volvo", "BMW", "Ford", "Mazda"};)",
            R"( for (String i : cars) {)",
            R"(   System.out.println(i);)",
            R"( })",
        }},
        {Snippet::TryCatch, {
            R"( try {)",
            R"(          )", // ten blanks
            R"( } catch (Exception exc) {)",
            R"(     exc.printStackTrace();)",
            R"( })",
        }},
        {Snippet::Println, {
            R"( System.out.println();)",
        }},
    };
    // at() throws std::out_of_range for a key with no entry, so a new Snippet value needs its
    // lines in the table above.
    return snippets.at(snippet);
}

QByteArray bracketPairText(BracketPair pair)
{
    switch (pair) {
    case BracketPair::Round: return QByteArrayLiteral("()");
    case BracketPair::Curly: return QByteArrayLiteral("{}");
    case BracketPair::Square: return QByteArrayLiteral("[]");
    }
    // Reached only by a value outside the three enumerators; the caller then appends nothing.
    return QByteArray();
}

} // namespace kelda
