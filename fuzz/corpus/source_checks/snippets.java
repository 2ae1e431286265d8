public class Snippets {
 public static void main(String args[]){
 int x = 3, y = 2;
 if (x > y) {
  System.out.println("x больше y");
 }
 int time = 20;
 if (time < 18) {
  System.out.println("Хорошего дня.");
  } else {
  System.out.println("Хорошего вечера.");
 }
 int i = 0;
 do {
   System.out.println(i);
   i++;
 }
 while (i < 5);
 String[] cars = {"Volvo", "BMW", "Ford", "Mazda"};
 for (String c : cars) {
   System.out.println(c);
 }
 }
}
