/*
 * Holds the Java starter programs as lists of lines, without line ends. The console program is
 * built by consoleProgramLines with the class name put in, and both consoleTemplateLines and
 * quickStartLines take it from there, so an edit to it changes both. The Swing and JavaFX programs
 * are spelled out whole. The getters without a parameter build their list on the first call and
 * hand out that same list afterwards.
 */
#include "templates/rules/template_texts.h"

namespace kelda::templateTexts {

// Each line is inserted exactly as it stands, trailing blanks included.

QList<QByteArray> consoleProgramLines(const QByteArray &className)
{
    // Raw literals let the Java quotes stand unescaped, but a closing parenthesis followed
    // directly by a double quote inside a line would end its literal early. Only the class line is
    // put together at run time: "first" gives "public class first {".
    return {
        R"(//Шаблон )",
        R"(import java.util.Scanner; )",
        "public class " + className + " {",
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
}

// The console program: prints a line and waits for Enter.
const QList<QByteArray> &consoleTemplateLines()
{
    // The static list is made once, on the first call, and lives until the program ends, so
    // callers may keep the reference. The class line reads "public class Shablon {".
    static const QList<QByteArray> lines = consoleProgramLines("Shablon");
    return lines;
}

// The Swing program: a small window with two labels.
const QList<QByteArray> &windowTemplateLines()
{
    // Swing windows belong to the event dispatch thread, so the Java main hands createAndShowGUI
    // to invokeLater instead of calling it directly.
    static const QList<QByteArray> lines = {
        R"(//Шаблон )",
        R"(import javax.swing.*;)",
        R"(import java.awt.*;)",
        R"()",
        R"(class HelloWorldGUI {)",
        R"()",
        R"(    private static void createAndShowGUI() {)",
        R"(        JFrame frame = new JFrame("HelloWorldGUI");)",
        R"(        frame.setSize(150, 200);)",
        R"(        frame.setLocation(150, 150);)",
        R"(        frame.setDefaultCloseOperation(JFrame.EXIT_ON_CLOSE);)",
        R"(        frame.setLayout(new FlowLayout(FlowLayout.CENTER));)",
        R"()",
        R"(        JLabel label0 = new JLabel("Привет народ!!!");)",
        R"(        JLabel label = new JLabel("HelloWorldGUI");)",
        R"(        frame.add(label0);)",
        R"(        frame.add(label);)",
        R"(        frame.setVisible(true);)",
        R"(    })",
        R"()",
        R"(    public static void main(String[] args) {)",
        R"(        javax.swing.SwingUtilities.invokeLater(new Runnable() {)",
        R"(            public void run() {)",
        R"(                createAndShowGUI();)",
        R"(            })",
        R"(        });)",
        R"(    })",
        R"(})",
        R"()",
    };
    return lines;
}

// The JavaFX program: a window with a centred label; init and stop report to the console.
const QList<QByteArray> &fxTemplateLines()
{
    // launch makes JavaFX call init, then start, and stop at the end. init runs off the JavaFX
    // application thread, so the work on Scene and Stage has to stay in start.
    static const QList<QByteArray> lines = {
        R"(//Шаблон )",
        R"(import javafx.application.Application;)",
        R"(import javafx.geometry.Pos;)",
        R"(import javafx.scene.Scene;)",
        R"(import javafx.scene.control.Label;)",
        R"(import javafx.stage.Stage;)",
        R"()",
        R"(public class HelloWorldApplicationFX extends Application {)",
        R"()",
        R"(    @Override)",
        R"(    public void init() throws Exception {)",
        R"(        super.init();)",
        R"(        System.out.println("Inside init() method! Perform necessary initializations here.");)",
        R"(    })",
        R"()",
        R"(    @Override)",
        R"(    public void start(Stage primaryStage) throws Exception {)",
        R"(        Label label = new Label("Hello World");)",
        R"(        label.setAlignment(Pos.CENTER);)",
        R"(        Scene scene = new Scene(label, 500, 350);)",
        R"()",
        R"(        primaryStage.setTitle("Hello World Application");)",
        R"(        primaryStage.setScene(scene);)",
        R"(        primaryStage.show();)",
        R"(    })",
        R"()",
        R"(    @Override)",
        R"(    public void stop() throws Exception {)",
        R"(        super.stop();)",
        R"(        System.out.println("Inside stop() method! Destroy resources. Perform Cleanup.");)",
        R"(    })",
        R"()",
        R"(    public static void main(String[] args) {)",
        R"(        launch(args);)",
        R"(    })",
        R"(})",
    };
    return lines;
}

const QList<QByteArray> &quickStartLines()
{
    // A list of its own, apart from the "Shablon" one. Java wants a public class in a file of the
    // same name, here first.java.
    static const QList<QByteArray> lines = consoleProgramLines("first");
    return lines;
}

} // namespace kelda::templateTexts
